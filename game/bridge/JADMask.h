#pragma once
// The advert mask: a cover shown when the host says an advert is on its way.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class JADMask : public eng::Component {
public:
    eng::Handle<eng::GameObject> View;
    void Show() {
        if (View) View->SetActive(true);
    }
    static void Reflect(eng::TypeBuilder<JADMask>& t);

protected:
    void Start() override {
        if (View) View->SetActive(false);
    }
};
