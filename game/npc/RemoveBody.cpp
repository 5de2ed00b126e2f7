#include "game/npc/RemoveBody.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"

using namespace eng;

void RemoveBody::Reflect(TypeBuilder<RemoveBody>& t) {
    t.Field("bodyStayTime", &RemoveBody::bodyStayTime).Field("GunPickup", &RemoveBody::GunPickup);
}

void RemoveBody::OnEnable() { startTime_ = static_cast<float>(Time::time()); }

void RemoveBody::FixedUpdate() {
    if (static_cast<float>(Time::time()) < startTime_ + bodyStayTime) return;
    if (GameObject* gun = GunPickup.get()) gun->transform()->SetParent(nullptr);
    // Stuck arrows are children tagged "Usable"; collect first, detaching changes the lists.
    std::vector<Transform*> arrows;
    for (Transform* part : gameObject()->GetComponentsInChildren<Transform>(true))
        if (part != transform() && part->gameObject()->CompareTag("Usable") && part->gameObject() != GunPickup.get())
            arrows.push_back(part);
    for (Transform* arrow : arrows) arrow->SetParent(nullptr);
    Destroy(gameObject());
    SetEnabled(false);
}
