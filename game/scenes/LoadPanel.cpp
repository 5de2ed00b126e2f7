/*
 * Takes a loading screen from the host's picture to a full bar. RequestPicture's callback starts
 * LoadRoutine, which builds a tween sequence whose end calls the subclass's Completed. In
 * LoadPanel, GoMain stores the action and starts this chain; Completed runs the action, hides the
 * panel and calls AdLoadEnd to match GoMain's AdLoad.
 */
#include "game/scenes/LoadPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/ui/UIManager.h"

using namespace eng;

void LoadingPanelBase::Reflect(TypeBuilder<LoadingPanelBase>& t) {
    t.Base<BasePanel>();
    t.Field("slider", &LoadingPanelBase::slider).Field("bgImg", &LoadingPanelBase::bgImg);
    t.Field("fillImg", &LoadingPanelBase::fillImg).Field("loadText", &LoadingPanelBase::loadText);
    t.Field("loadSpeed", &LoadingPanelBase::loadSpeed);
}

namespace {
// The getter and setter check the handle on each call, so a graphic destroyed during the fade is
// not touched.
template <class G> Tween FadeTo(Handle<G> graphic, float alpha, float duration) {
    return Tween::Float([graphic] { return graphic ? graphic->color.a : 0.0f; },
                        [graphic](float a) {
                            if (graphic) graphic->color.a = a;
                        },
                        alpha, duration)
        .SetEase(Ease::OutCirc)
        .SetTarget(Handle<Object>(graphic));
}

// A missing bar reads as 0 and ignores writes.
Tween BarTo(Handle<Slider> bar, float value, float duration) {
    return Tween::Float([bar] { return bar ? bar->value() : 0.0f; },
                        [bar](float v) {
                            if (bar) bar->SetValue(v);
                        },
                        value, duration)
        .SetTarget(Handle<Object>(bar));
}
}  // namespace

void LoadingPanelBase::ResetLook() {
    if (slider) {
        slider->SetValue(0.0f);
        slider->gameObject()->SetActive(false);
    }
    if (bgImg) bgImg->color = Color(0, 0, 0, 1);
    if (fillImg) fillImg->color = Color(1, 1, 1, 0);
    if (loadText) loadText->color = Color(1, 1, 1, 0);
}

void LoadingPanelBase::RequestPicture(int which) {
    // The host may answer after the panel is gone; then there is nothing left to fill.
    Handle<LoadingPanelBase> self(this);
    ClientIdeSystem::Control(ClientIde::Img, which, PictureCallback([self](std::shared_ptr<Sprite> picture) {
        LoadingPanelBase* p = self.get();
        // The bar starts only with a picture, so the steps that lead to Completed wait for a
        // non-empty answer.
        if (!p || !picture) return;
        if (p->bgImg) {
            p->bgImg->sprite = std::move(picture);
            p->bgImg->color = Color(1, 1, 1, 1);
        }
        p->StartCoroutine(p->LoadRoutine());
    }));
}

Routine LoadingPanelBase::LoadRoutine() {
    if (bgImg) bgImg->color = Color(1, 1, 1, 1);
    // A real-time wait, so a changed time scale does not stretch it.
    co_await WaitForSecondsRealtime{0.2f};
    if (slider) slider->gameObject()->SetActive(true);
    // The caption fades beside the sequence, not inside it, over the same second as the fill.
    if (loadText) FadeTo(loadText, 1.0f, 1.0f);
    Handle<LoadingPanelBase> self(this);
    // loadSpeed is the duration of each bar step, so a larger value is slower. With 1.0 the fill
    // fades in for 1 s, the bar takes 1 s to reach 0.6 and 1 s more to reach 1.0, and Completed
    // comes after about 3 s. Without a fill image, a delay of equal length keeps that timing.
    Sequence::Create()
        .Append(fillImg ? FadeTo(fillImg, 1.0f, 1.0f) : Tween::Delay(1.0f))
        .Append(BarTo(slider, 0.6f, loadSpeed))
        .Append(BarTo(slider, 1.0f, loadSpeed).SetEase(Ease::OutQuad))
        .SetTarget(Handle<Object>(self))
        .OnComplete([self] {
            if (LoadingPanelBase* p = self.get()) p->Completed();
        });
}

// ---- LoadPanel ----------------------------------------------------------------------------

void LoadPanel::ShowPanel() {
    gameObject()->SetActive(true);
    // Clears the full bar and the picture tint left by an earlier load.
    ResetLook();
}

void LoadPanel::GoMain(std::function<void()> action) {
    action_ = std::move(action);
    AdShow::AdLoad();
    RequestPicture(2);
}

void LoadPanel::Completed() {
    // The action usually loads a scene; the panel lives on the kept canvas and closes after.
    auto action = action_;
    // The local copy stays valid even if running it leads to a new GoMain that replaces action_.
    if (action) action();
    UIManager::Instance().HidePanel<LoadPanel>();
    AdShow::AdLoadEnd();
}
