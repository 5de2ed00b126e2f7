/*
 * Runs the privacy gate and the policy text view. The gate shares one stored preference: onEnter
 * writes it and showPPScene reads it to choose between the game and the page. JPPDetails asks the
 * host for the text and opens its view only when the answer arrives.
 */
#include "game/bridge/JPrivacyPolicy.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/bridge/ClientIdeSystem.h"

namespace {
constexpr const char* kAgreeKey = "Agree to the privacy policy";
}

void JPrivacyPolicy::Start() {
    if (view) view->SetActive(false);
    if (auto* scaler = GetComponent<eng::CanvasScaler>()) {
        // A 1920x1080 window is wide, so it scales by height against 1024x576; a square window
        // takes the portrait values.
        bool wide = eng::Screen::width() > eng::Screen::height();
        scaler->matchWidthOrHeight = wide ? 1.0f : 0.0f;
        scaler->referenceResolution = wide ? eng::Vector2{1024, 576} : eng::Vector2{576, 1024};
    }
    openGame();
}

void JPrivacyPolicy::openGame() { eng::SceneManager::LoadScene(1); }

void JPrivacyPolicy::showPPScene() {
    if (eng::Prefs::GetString(kAgreeKey) == "Agreed") openGame();
    else if (view) view->SetActive(true);
}

void JPrivacyPolicy::onEnter() {
    // showPPScene compares with this exact word, so both must change together.
    eng::Prefs::SetString(kAgreeKey, "Agreed");
    eng::Prefs::Save();
    openGame();
}

void JPrivacyPolicy::onExit() { ClientIdeSystem::Control(ClientIde::Quit); }
void JPrivacyPolicy::showPP() { ClientIdeSystem::Control(ClientIde::Yscl); }

void JPPDetails::show() {
    eng::Handle<JPPDetails> self(this);
    ClientIdeSystem::Control(ClientIde::YsclVal, TextCallback([self](const std::string& text) {
        // The view may be gone by the time the host answers.
        JPPDetails* d = self.get();
        if (!d) return;
        // The answer "-1" keeps the text already in the view, which still opens.
        if (text != "-1" && d->contetText) d->contetText->text = text;
        if (d->View) d->View->SetActive(true);
        // Position 1 is the top, so a reopened view starts at the first line.
        if (d->scrollView) d->scrollView->SetVerticalNormalizedPosition(1.0f);
    }));
}

void JPPDetails::hide() {
    if (View) View->SetActive(false);
}

void JPrivacyPolicy::Reflect(eng::TypeBuilder<JPrivacyPolicy>& t) {
    t.Field("view", &JPrivacyPolicy::view);
}

void JPPDetails::Reflect(eng::TypeBuilder<JPPDetails>& t) {
    t.Field("contetText", &JPPDetails::contetText).Field("View", &JPPDetails::View);
    t.Field("scrollView", &JPPDetails::scrollView);
}
