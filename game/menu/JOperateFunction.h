#pragma once
// Turns an operation pushed by the native host ("Random props", "Lucky bag rain") into an
// event object whose start opens the matching lucky-bag panel. While it exists it is the
// receiver's operation handler.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class JOperateFunction : public eng::Component {
public:
    eng::Handle<eng::GameObject> LBR;  // template of the lucky bag rain event (carries FDYScene)
    eng::Handle<eng::GameObject> RP;   // template of the random props event (carries FDScene)

    void AcceptOperate(const std::string& type);

    static void Reflect(eng::TypeBuilder<JOperateFunction>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Spawn(eng::GameObject* original);
};

// Start of the random props event: opens FDPanel.
class FDScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<FDScene>&) {}

protected:
    void Start() override;
};

// Start of the lucky bag rain event: opens FDYPanel.
class FDYScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<FDYScene>&) {}

protected:
    void Start() override;
};
