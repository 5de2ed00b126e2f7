/*
 * Poses a civilian figure once at start and, when a hit arrives, replaces that pose with death and
 * fails the mission. Start fills in the animator and route follower that ApplyDamage uses, so a
 * hit before Start would stop no follower.
 */
#include "game/mission/CiviliansController.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/mission/GameUIController.h"

using namespace eng;

void CiviliansController::Reflect(TypeBuilder<CiviliansController>& t) {
    t.Field("hostage", &CiviliansController::hostage);
    t.Field("isWalkable", &CiviliansController::isWalkable);
    t.Field("isRunable", &CiviliansController::isRunable);
    t.Field("isChating", &CiviliansController::isChating);
    t.Field("isSit", &CiviliansController::isSit);
    t.Field("anim", &CiviliansController::anim);
}

void CiviliansController::Start() {
    // The figure's own animator overrides the configured one; without its own, the configured
    // reference stays.
    if (auto* own = GetComponent<Animator>()) anim = own;
    if (anim) {
        // One movement pose at most: the first flag that is set.
        if (isWalkable) anim->SetBool("Walk", true);
        else if (isRunable) anim->SetBool("Run", true);
        else if (isChating) anim->SetBool("Chat", true);
        else if (isSit) anim->SetBool("Sit", true);
        // Outside the else chain, so a hostage can hold this flag together with one movement pose,
        // for example Sit.
        anim->SetBool("Hostage", hostage);
    }
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetIsKinematic(true);
        rigidbodies.emplace_back(body);
    }
    pathFollower_ = GetComponent<WaypointFollower>();
}

void CiviliansController::ApplyDamage() {
    if (anim) {
        anim->SetTrigger("Dead");
        // Clearing every pose saves working out which flags Start had set.
        for (const char* pose : {"Walk", "Idle", "Sit", "Run", "Chat", "Hostage"}) anim->SetBool(pose, false);
    }
    if (GameUIController::instance) GameUIController::instance->MissionFailed(kHitReason);
    if (pathFollower_) pathFollower_->Stop();
}
