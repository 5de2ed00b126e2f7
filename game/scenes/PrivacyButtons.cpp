/*
 * Connects the policy page's buttons to the privacy gate and the details view. Start does all the
 * wiring, and each click goes straight to one method of its target.
 */
#include "game/scenes/PrivacyButtons.h"

#include "engine/content/FieldCodecs.h"

using namespace eng;

void PrivacyButtons::Reflect(TypeBuilder<PrivacyButtons>& t) {
    t.Field("gate", &PrivacyButtons::gate).Field("details", &PrivacyButtons::details);
    t.Field("agreeBtn", &PrivacyButtons::agreeBtn).Field("refuseBtn", &PrivacyButtons::refuseBtn);
    t.Field("policyBtn", &PrivacyButtons::policyBtn).Field("detailsBtn", &PrivacyButtons::detailsBtn);
    t.Field("detailsCloseBtn", &PrivacyButtons::detailsCloseBtn);
}

void PrivacyButtons::Start() {
    // Local copies let the listeners capture the handles by value, so they do not depend on this
    // component.
    Handle<JPrivacyPolicy> g = gate;
    Handle<JPPDetails> d = details;
    auto wire = [](const Handle<Button>& b, std::function<void()> fn) {
        // A button missing from the layout is skipped.
        if (b) b->onClick.AddListener(std::move(fn));
    };
    wire(agreeBtn, [g] {
        // Checked at click time, as the gate may be gone by then.
        if (g) g->onEnter();
    });
    wire(refuseBtn, [g] {
        if (g) g->onExit();
    });
    wire(policyBtn, [g] {
        if (g) g->showPP();
    });
    wire(detailsBtn, [d] {
        if (d) d->show();
    });
    wire(detailsCloseBtn, [d] {
        if (d) d->hide();
    });
}
