#pragma once
// Base of every menu screen and mission overlay. A panel is built from the template
// "UI/<TypeName>", lives under the root canvas, and is opened, fetched and closed only
// through UIManager. Start-up: creation step (fade groups, safe area) when it is made,
// start step (Init, then the button pop-in) before its first frame while active.
#include <functional>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class ChannelObj;

class BasePanel : public eng::Component {
public:
    bool OpenButtnAnime = false;
    float fadeTime = 1.0f;
    eng::Handle<eng::RectTransform> formTransForm;
    bool IsPortrait = false;
    std::vector<eng::Handle<eng::GameObject>> buttons;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::CanvasGroup> panelCanvasGroup;
    std::function<void()> hideCellBack;

    // Each panel wires its buttons and loads its data here; runs once, from the start step.
    virtual void Init() = 0;
    virtual void ShowPanel();
    virtual void HidePanel(std::function<void()> cellBack);

    void PanelFadeIn();
    void PanelFadeOut();
    void ButtonsAnime();

    // Keyboard and gamepad (the canvas's FocusNavigator): whether the menu keys work this
    // panel while it is on top. A mission HUD answers false and keeps the keys for play.
    virtual bool TakesMenuKeys() const { return true; }
    // Escape / Back with this panel on top: what its close button does, pressed as a tap
    // would (so not while it is hidden or switched off). False when there is nothing to press.
    virtual bool Cancel();
    // The button that closes the panel: the first shown one named closeBtn, CloseBtn, noBtn,
    // okBtm or getBtn, the names the templates give it. Null when none is shown.
    virtual eng::Button* CloseButton() const;
    // Between HidePanel and the end of its fade-out.
    bool Hiding() const { return static_cast<bool>(hideCellBack); }

    // The safe-area inset from the channel information (also used by AdaptScreen).
    static void ApplySafeArea(eng::RectTransform* box, bool portrait, int safeSize);

    static void Reflect(eng::TypeBuilder<BasePanel>& t);

protected:
    void Awake() override;  // the creation step
    void Start() override;  // the start step
};

// Press feedback on a button: grows while pressed or hovered.
class ButtonAnime : public eng::Component, public eng::PointerHandler {
public:
    float Rate = 1.15f;
    float btnTime = 0.25f;
    eng::Vector3 BaseScale{1, 1, 1};

    void OnPointerEnter(const eng::PointerEventData&) override;
    void OnPointerExit(const eng::PointerEventData&) override;
    void OnPointerDown(const eng::PointerEventData&) override;
    void OnPointerUp(const eng::PointerEventData&) override;
    static void Reflect(eng::TypeBuilder<ButtonAnime>& t);

protected:
    void Start() override;

private:
    void ScaleTo(eng::Vector3 target);
};

// The idle wobble of advert buttons.
class AdBtnAnime : public eng::Component {
public:
    float fadeTime = 1.0f;
    static void Reflect(eng::TypeBuilder<AdBtnAnime>& t);

protected:
    void Start() override;
};

// The safe-area rule for a screen that is not a panel.
class AdaptScreen : public eng::Component {
public:
    eng::Handle<eng::RectTransform> formTransForm;
    bool IsPortrait = false;
    static void Reflect(eng::TypeBuilder<AdaptScreen>& t);

protected:
    void Start() override;
};
