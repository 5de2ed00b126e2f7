#pragma once
// Wires the first scene's policy page: agree and refuse go to the privacy gate, the
// link opens the host's policy page and the details button the in-game policy text.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/bridge/JPrivacyPolicy.h"

class PrivacyButtons : public eng::Component {
public:
    eng::Handle<JPrivacyPolicy> gate;
    eng::Handle<JPPDetails> details;
    eng::Handle<eng::Button> agreeBtn, refuseBtn, policyBtn, detailsBtn, detailsCloseBtn;

    static void Reflect(eng::TypeBuilder<PrivacyButtons>& t);

protected:
    void Start() override;
};
