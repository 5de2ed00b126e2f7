/*
 * Mirrors the desktop host's video and toast state onto one prefab instance. Ensure builds it
 * once, Start sends close clicks back to the host, and LateUpdate copies the host's state into the
 * views, so nothing is kept here but the handle to the overlay.
 */
#include "game/bridge/HostOverlay.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "game/bridge/DesktopHost.h"

using namespace eng;

namespace {
DesktopHost* Host() { return dynamic_cast<DesktopHost*>(&NativeHost::Current()); }
Handle<HostOverlay>& Existing() {
    static Handle<HostOverlay> overlay;
    return overlay;
}
}  // namespace

void HostOverlay::Ensure() {
    if (Existing() || !Host()) return;
    GameObject* go = Instantiate(Resources::Load("Host/Overlay"));
    if (!go) return;
    // Kept across scene loads, because Ensure makes no second one while the handle is set.
    DontDestroyOnLoad(go);
    Existing() = go->GetComponent<HostOverlay>();
}

void HostOverlay::Start() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        if (DesktopHost* h = Host()) h->CloseVideo();
    });
}

void HostOverlay::LateUpdate() {
    DesktopHost* h = Host();
    bool video = h && h->videoShowing();
    if (videoView && videoView->activeSelf() != video) videoView->SetActive(video);
    // Rounds up, so 2.1 seconds left shows 3 and 0 appears only once the time has run out.
    if (video && countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(h->videoSecondsLeft())));
    bool toast = h && !h->toastText().empty();
    if (toastView && toastView->activeSelf() != toast) toastView->SetActive(toast);
    if (toast && toastText) toastText->text = h->toastText();
}

void HostOverlay::Reflect(eng::TypeBuilder<HostOverlay>& t) {
    t.Field("videoView", &HostOverlay::videoView).Field("countdown", &HostOverlay::countdown);
    t.Field("closeBtn", &HostOverlay::closeBtn).Field("toastView", &HostOverlay::toastView);
    t.Field("toastText", &HostOverlay::toastText);
}
