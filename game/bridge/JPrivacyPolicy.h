#pragma once
// The first scene's privacy gate, and the policy text view.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class JPrivacyPolicy : public eng::Component {
public:
    eng::Handle<eng::GameObject> view;  // the policy page

    void openGame();     // loads the start scene (build index 1)
    void showPPScene();  // the host asks: show the gate unless already agreed
    void onEnter();      // agree
    void onExit();       // refuse: the host's quit flow
    void showPP();       // the host's policy page

    static void Reflect(eng::TypeBuilder<JPrivacyPolicy>& t);

protected:
    void Start() override;
};

class JPPDetails : public eng::Component {
public:
    eng::Handle<eng::Text> contetText;
    eng::Handle<eng::GameObject> View;
    eng::Handle<eng::ScrollRect> scrollView;

    void show();
    void hide();

    static void Reflect(eng::TypeBuilder<JPPDetails>& t);
};
