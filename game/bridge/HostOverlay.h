#pragma once
// What the desktop host shows on top of the game: the rewarded-video overlay with its
// countdown and close button, and toasts. Built from the prefab "Host/Overlay" the first
// time the host needs it; it reads the host's state every frame.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HostOverlay : public eng::Component {
public:
    eng::Handle<eng::GameObject> videoView;
    eng::Handle<eng::Text> countdown;
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::GameObject> toastView;
    eng::Handle<eng::Text> toastText;

    HostOverlay() { SetPhases(eng::Phase::LateUpdate); }

    // Makes the overlay when the running host is a desktop host and none exists yet.
    static void Ensure();

    static void Reflect(eng::TypeBuilder<HostOverlay>& t);

protected:
    void Start() override;
    void LateUpdate() override;
};
