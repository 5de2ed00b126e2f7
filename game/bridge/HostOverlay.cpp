#include "game/bridge/HostOverlay.h"

#include <cmath>

#include "engine/content/Content.h"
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
    if (video && countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(h->videoSecondsLeft())));
    bool toast = h && !h->toastText().empty();
    if (toastView && toastView->activeSelf() != toast) toastView->SetActive(toast);
    if (toast && toastText) toastText->text = h->toastText();
}
