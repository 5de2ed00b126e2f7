/*
 * Animates panels in and out, fits them to the safe area and finds the button that closes them.
 * Awake prepares the two fade groups that PanelFadeIn and PanelFadeOut animate; HidePanel starts
 * the fade-out and leaves a callback in hideCellBack, which runs after the panel is made inactive.
 * Tweens and channel answers can outlive their objects, so the lambdas hold handles and check them
 * before use. The small components at the end animate buttons and apply the same inset to other
 * screens.
 */
#include "game/ui/BasePanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/ui/UIManager.h"

using namespace eng;

void BasePanel::Reflect(TypeBuilder<BasePanel>& t) {
    // The fade groups and hideCellBack are not listed because Awake and HidePanel fill them at run
    // time.
    t.Field("OpenButtnAnime", &BasePanel::OpenButtnAnime).Field("fadeTime", &BasePanel::fadeTime);
    t.Field("formTransForm", &BasePanel::formTransForm).Field("IsPortrait", &BasePanel::IsPortrait);
    t.Field("buttons", &BasePanel::buttons);
}

namespace {
// Fade groups live on the panel and its first child; a template without one gets one.
CanvasGroup* GroupOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* g = go->GetComponent<CanvasGroup>()) return g;
    return go->AddComponent<CanvasGroup>();
}

// A destroyed group reads as 0 and ignores writes, so a fade may safely run on after its panel is
// gone.
Tween FadeGroup(Handle<CanvasGroup> group, float to, float duration) {
    return Tween::Float([group] { return group ? group->alpha : 0.0f; },
                        [group](float a) {
                            if (group) group->alpha = a;
                        },
                        to, duration)
        .SetTarget(Handle<Object>(group));
}
}  // namespace

void BasePanel::ApplySafeArea(RectTransform* box, bool portrait, int safeSize) {
    if (!box) return;
    float s = static_cast<float>(safeSize);
    if (portrait) {
        box->SetOffsetMax({0, s});
        box->SetOffsetMin({0, 0});
    } else {
        // In landscape both sides move inwards: a safeSize of 40 makes a stretched box 80 units
        // narrower.
        box->SetOffsetMax({-s, 0});
        box->SetOffsetMin({s, 0});
    }
}

void BasePanel::Awake() {
    panelCanvasGroup = GroupOf(gameObject());
    Transform* first = transform()->GetChild(0);
    canvasGroup = GroupOf(first ? first->gameObject() : nullptr);
    // The answer may come after the panel is gone: only a live panel is adjusted.
    Handle<BasePanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& c) {
        if (BasePanel* p = self.get()) ApplySafeArea(p->formTransForm.get(), p->IsPortrait, c.safeSize());
    }));
}

void BasePanel::Start() {
    // Init runs first so that a panel can still change its buttons list before the pop-in reads
    // it.
    Init();
    ButtonsAnime();
}

void BasePanel::ShowPanel() {
    PanelFadeIn();
    UIManager::Instance().VeilLowerCloseButtons();
}

namespace {
Button* FindShownButton(Transform* t, std::string_view name) {
    GameObject* go = t->gameObject();
    // An inactive object ends the search of its whole subtree. A matching name without an
    // interactable button does not: the search goes on through its children and then its siblings.
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name == name)
        if (auto* b = go->GetComponent<Button>(); b && b->IsInteractable()) return b;
    for (int i = 0; i < t->childCount(); ++i)
        if (Button* b = FindShownButton(t->GetChild(i), name)) return b;
    return nullptr;
}
}  // namespace

Button* BasePanel::CloseButton() const {
    // The order of the names outranks the place in the tree: a deeply nested closeBtn is found
    // before an okBtm near the root.
    for (std::string_view name : {"closeBtn", "CloseBtn", "noBtn", "okBtm", "getBtn"})
        if (Button* b = FindShownButton(transform(), name)) return b;
    return nullptr;
}

bool BasePanel::Cancel() {
    Button* close = CloseButton();
    if (!close) return false;
    close->Press();
    return true;
}

void BasePanel::HidePanel(std::function<void()> cellBack) {
    PanelFadeOut();
    // The fade's completion reads this field from the panel when it ends, so storing it after the
    // fade has started is early enough. Hiding() reports true only if the callback is not empty.
    hideCellBack = std::move(cellBack);
    UIManager::Instance().VeilLowerCloseButtons();
}

void BasePanel::ButtonsAnime() {
    if (buttons.empty() || !OpenButtnAnime) return;
    for (auto& b : buttons)
        if (b) b->transform()->SetLocalScale({0, 0, 0});
    for (auto& b : buttons) {
        if (!b) continue;
        Handle<GameObject> button = b;
        tw::Scale(Handle<Transform>(b->transform()), 1.0f, fadeTime)
            .SetEase(Ease::OutBounce)
            .OnComplete([button] {
                // Added only after the pop-in, because ButtonAnime takes its resting scale from
                // the transform when it starts; during the pop-in it would record a scale near
                // zero.
                if (button && !button->GetComponent<ButtonAnime>()) button->AddComponent<ButtonAnime>();
            });
    }
}

void BasePanel::PanelFadeIn() {
    gameObject()->SetActive(true);
    // Both groups start from transparent, and the tweens use SetUpdate(true) so that a panel
    // opened while the game is paused still appears.
    if (canvasGroup) canvasGroup->alpha = 0;
    if (panelCanvasGroup) panelCanvasGroup->alpha = 0;
    RectTransform* box = formTransForm.get();
    if (box) box->SetLocalPosition({0, 0, 0});
    FadeGroup(canvasGroup, 1.0f, 0.3f).SetEase(Ease::OutQuad).SetUpdate(true);
    FadeGroup(panelCanvasGroup, 1.0f, 0.3f).SetEase(Ease::OutQuad).SetUpdate(true);
    if (box) {
        Handle<Transform> t(box);
        // The box overshoots to 1.5, dips to 0.8 and settles at 1.0 in 0.32 s, about as long as
        // the 0.3 s fade.
        Sequence::Create()
            .Append(tw::Scale(t, 1.5f, 0.1f).SetEase(Ease::OutQuad))
            .Append(tw::Scale(t, 0.8f, 0.12f).SetEase(Ease::OutQuad))
            .Append(tw::Scale(t, 1.0f, 0.1f).SetEase(Ease::OutQuad))
            .SetUpdate(true)
            .SetTarget(Handle<Object>(box));
    }
}

void BasePanel::PanelFadeOut() {
    if (canvasGroup) canvasGroup->alpha = 1;
    RectTransform* box = formTransForm.get();
    if (box) {
        Handle<Transform> t(box);
        box->SetLocalPosition({0, 0, 0});
        // The box drops and shrinks in real time; the shrink ends at 0.3 s, before the 0.5 s drop
        // does.
        tw::LocalMoveY(t, -1100.0f, 0.5f).SetEase(Ease::OutQuint).SetUpdate(true);
        box->SetLocalScale({1, 1, 1});
        tw::Scale(t, 0.0f, 0.3f).SetEase(Ease::OutQuad).SetUpdate(true);
    }
    // Game time: a paused game keeps the panel (and its callback) until time runs again.
    FadeGroup(canvasGroup, 0.0f, 0.5f).SetEase(Ease::OutQuad);
    Handle<BasePanel> self(this);
    FadeGroup(panelCanvasGroup, 0.0f, 0.5f).SetEase(Ease::OutQuad).OnComplete([self] {
        BasePanel* p = self.get();
        // A panel destroyed during the fade never runs its callback.
        if (!p) return;
        p->gameObject()->SetActive(false);
        if (p->hideCellBack) {
            auto cb = p->hideCellBack;  // the callback may destroy the panel
            cb();
        }
    });
}

// ---- ButtonAnime -------------------------------------------------------------------------

void ButtonAnime::Start() { BaseScale = transform()->localScale(); }

void ButtonAnime::ScaleTo(Vector3 target) {
    Handle<Transform> t(transform());
    // Drops the tween still running on this transform, so a quick enter and exit do not pull the
    // scale two ways.
    Tweens::Kill(Handle<Object>(transform()));
    tw::Scale(t, target, btnTime).SetEase(Ease::OutBounce).SetUpdate(true);
}

// Targets are computed from BaseScale, not the current scale, so hovering and then pressing stays
// at 1.15 times the resting size instead of growing twice.
void ButtonAnime::OnPointerEnter(const PointerEventData&) { ScaleTo(BaseScale * Rate); }
void ButtonAnime::OnPointerDown(const PointerEventData&) { ScaleTo(BaseScale * Rate); }
void ButtonAnime::OnPointerExit(const PointerEventData&) { ScaleTo(BaseScale); }
void ButtonAnime::OnPointerUp(const PointerEventData&) { ScaleTo(BaseScale); }

// ---- AdBtnAnime / AdaptScreen -------------------------------------------------------------

void AdBtnAnime::Start() {
    // Swings to 20 degrees and back without end; with fadeTime at 1, a full swing takes 2 s.
    tw::LocalRotate(Handle<Transform>(transform()), {0, 0, 20}, fadeTime)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
}

void AdaptScreen::Start() {
    Handle<AdaptScreen> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& c) {
        // The box and orientation are read when the answer arrives, not when it is requested.
        if (AdaptScreen* a = self.get()) BasePanel::ApplySafeArea(a->formTransForm.get(), a->IsPortrait, c.safeSize());
    }));
}

void ButtonAnime::Reflect(eng::TypeBuilder<ButtonAnime>& t) {
    t.Field("Rate", &ButtonAnime::Rate).Field("btnTime", &ButtonAnime::btnTime);
}

void AdBtnAnime::Reflect(eng::TypeBuilder<AdBtnAnime>& t) {
    t.Field("fadeTime", &AdBtnAnime::fadeTime);
}

void AdaptScreen::Reflect(eng::TypeBuilder<AdaptScreen>& t) {
    t.Field("formTransForm", &AdaptScreen::formTransForm).Field("IsPortrait", &AdaptScreen::IsPortrait);
}
