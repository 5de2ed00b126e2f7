/*
 * Waits out the stay time measured from the last enable, then empties the body of whatever should
 * outlive it and destroys it. The order in FixedUpdate matters: the gun and the arrows must leave
 * the hierarchy before Destroy, or they would go with the body.
 */
#include "game/npc/RemoveBody.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

void RemoveBody::Reflect(TypeBuilder<RemoveBody>& t) {
    t.Field("bodyStayTime", &RemoveBody::bodyStayTime).Field("GunPickup", &RemoveBody::GunPickup);
}

void RemoveBody::DetachArrows(Transform* body, GameObject* keep) {
    // Collected first: detaching changes the child lists being walked.
    std::vector<Transform*> arrows;
    for (Transform* part : body->gameObject()->GetComponentsInChildren<Transform>(true))
        if (part != body && part->gameObject()->CompareTag("Usable") && part->gameObject() != keep)
            arrows.push_back(part);
    for (Transform* arrow : arrows) {
        arrow->SetParent(nullptr);
        if (Rigidbody* rb = arrow->gameObject()->GetComponent<Rigidbody>()) rb->SetIsKinematic(false);
        for (Collider* c : arrow->gameObject()->GetComponents<Collider>()) c->SetIsTrigger(false);
    }
}

void RemoveBody::OnEnable() { startTime_ = static_cast<float>(Time::time()); }

void RemoveBody::FixedUpdate() {
    if (static_cast<float>(Time::time()) < startTime_ + bodyStayTime) return;
    if (GameObject* gun = GunPickup.get()) gun->transform()->SetParent(nullptr);
    DetachArrows(transform(), GunPickup.get());
    Destroy(gameObject());
    // Disabled so that a further physics step cannot repeat the removal should the object outlive
    // this call.
    SetEnabled(false);
}
