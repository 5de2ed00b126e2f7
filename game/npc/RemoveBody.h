#pragma once
// RemoveBody: deletes a dead body (a ragdoll NPC or a replacement body) once it has lain
// for `bodyStayTime` seconds. The gun pickup it carries is detached first, and so are
// arrows stuck in it (children tagged "Usable"), so both stay in the world to be picked up.
// The time runs from when the remover is enabled (death enables it); tested every
// physics step; a disabled remover keeps the body.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class RemoveBody : public eng::Component {
public:
    RemoveBody() { SetPhases(eng::Phase::FixedUpdate); }

    float bodyStayTime = 15.0f;
    eng::Handle<eng::GameObject> GunPickup;  // detached before the body goes

    float startTime() const { return startTime_; }

    // Arrows stuck in a body (children tagged "Usable", other than `keep`) leave it as
    // pickups: no parent, physics on, no trigger.
    static void DetachArrows(eng::Transform* body, eng::GameObject* keep);

    static void Reflect(eng::TypeBuilder<RemoveBody>& t);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    float startTime_ = 0.0f;
};
