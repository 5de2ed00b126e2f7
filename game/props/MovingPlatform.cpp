/*
 * FixedUpdate turns speed into a fraction of the path, along_, and works out the position from
 * start_ each time, so rounding errors in the position do not add up. The collision callbacks tell
 * the walker which platform carries it and when contact ends.
 */
#include "game/props/MovingPlatform.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

void MovingPlatform::Start() {
    body_ = GetComponent<Rigidbody>();
    if (body_) body_->SetIsKinematic(true);
    start_ = transform()->position();
}

void MovingPlatform::FixedUpdate() {
    float now = static_cast<float>(Time::time());
    float length = travel.magnitude();
    if (length <= 0.0f || now < waitUntil_) return;
    // Dividing by the length makes the step a fraction: 3 units at 1.5 per second with a 0.02 s
    // step adds 0.01, so a crossing takes 2 s.
    along_ += direction_ * speed * Time::deltaTime() / length;
    if (along_ >= 1.0f || along_ <= 0.0f) {
        // Clamped onto the end first, so the next step in the reversed direction starts exactly
        // there.
        along_ = Mathf::Clamp01(along_);
        direction_ = -direction_;
        waitUntil_ = now + pauseTime;
    }
    Vector3 p = start_ + travel * along_;
    if (body_) body_->MovePosition(p);
    else transform()->SetPosition(p);
}

void MovingPlatform::OnCollisionStay(const Collision& c) {
    auto* walker = c.gameObject ? c.gameObject->GetComponent<FPSRigidBodyWalker>() : nullptr;
    if (!walker) return;
    // Only a player standing on top rides: the contact lies below the player's middle.
    for (const ContactPoint& p : c.contacts)
        if (p.point.y < walker->transform()->position().y - 0.5f) {
            walker->StandOnPlatform(transform());
            return;
        }
}

void MovingPlatform::OnCollisionExit(const Collision& c) {
    if (auto* walker = c.gameObject ? c.gameObject->GetComponent<FPSRigidBodyWalker>() : nullptr)
        walker->LeavePlatform(transform());
}

void MovingPlatform::Reflect(TypeBuilder<MovingPlatform>& t) {
    t.Field("travel", &MovingPlatform::travel).Field("speed", &MovingPlatform::speed).Field("pauseTime", &MovingPlatform::pauseTime);
}
