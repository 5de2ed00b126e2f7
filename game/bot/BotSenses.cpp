/*
 * Finds the player's rig and answers from it which enemy to fight, where to aim at it and what a
 * shot would meet. Until Attach succeeds the member queries give null or default answers, and
 * Detach drops all that was found. Enemy parts and the held gun are cached and looked up again
 * only when the target, the threat or the weapon changes, while each enemy is tested for life
 * before it is returned. NearestEnemy and Threat return pointers into those caches, so a caller
 * should not keep one past the next call or a Detach.
 */
#include "game/bot/BotSenses.h"

#include <algorithm>
#include <cfloat>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/LevelController.h"
#include "game/mission/PlaceholderEnemy.h"
#include "game/npc/AI.h"
#include "game/npc/NPCRegistry.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/SmoothMouseLook.h"
#include "game/state/Constants.h"
#include "game/weapons/PlayerWeapons.h"

using namespace eng;

bool BotSenses::Attach() {
    CameraControl* cam = CameraControl::Main();
    if (!cam || !cam->playerObj) return false;
    FPSPlayer* fps = cam->playerObj->GetComponent<FPSPlayer>();
    SmoothMouseLook* look = cam->GetComponent<SmoothMouseLook>();
    if (!fps || !look) return false;
    // Nothing is stored before the camera, player and look are all found, so a failed call leaves
    // the state as it was. The weapons and the registry may be null, and their readers check for
    // that.
    camera_ = cam;
    player_ = fps;
    look_ = look;
    weapons_ = cam->weaponObj ? cam->weaponObj->GetComponent<PlayerWeapons>() : nullptr;
    registry_ = NPCRegistry::Find();
    threat_ = BotEnemy{};
    // Zero makes the next Threat call look over the NPCs at once.
    threatsAt_ = 0.0;
    return true;
}

void BotSenses::Detach() {
    player_ = nullptr;
    gun_ = nullptr;
    gunAsked_ = nullptr;
    target_ = nullptr;
    enemies_.clear();
    registry_ = nullptr;
    threat_ = BotEnemy{};
    threatsAt_ = 0.0;
    look_ = nullptr;
    camera_ = nullptr;
    weapons_ = nullptr;
}

bool BotSenses::attached() const { return player_ && look_ && camera_; }

Transform* BotSenses::eye() const { return camera_ ? camera_->transform() : nullptr; }

Vector3 BotSenses::position() const { return player_ ? player_->transform()->position() : Vector3{}; }

HeldWeapon* BotSenses::weapon() const { return weapons_ ? weapons_->CurrentWeapon() : nullptr; }

bool BotSenses::EmptyHanded() const {
    // A weapon switch under way does not count as empty hands.
    if (!weapons_ || weapons_->CurrentWeapon() || weapons_->switching) return false;
    const auto& owned = weapons_->weaponBehaviors();
    // Index 0 is passed over, and so are unarmed and melee entries: only an owned gun counts as
    // something to draw.
    for (size_t i = 1; i < owned.size(); ++i)
        if (const WeaponBehavior* w = owned[i].get(); w && w->haveWeapon && !w->unarmed && !w->isMelee()) return true;
    return false;
}

const WeaponBehavior* BotSenses::gun() {
    HeldWeapon* held = weapon();
    if (held != gunAsked_) {  // found again only when another weapon comes to hand
        gunAsked_ = held;
        // The cast gives null for a held weapon of another kind. That answer is remembered through
        // gunAsked_ as well, so the cast is not repeated each call.
        gun_ = dynamic_cast<WeaponBehavior*>(held);
    }
    return held ? gun_.get() : nullptr;
}

bool BotSenses::Alive(const BotEnemy& enemy) {
    const GameObject* go = enemy.object.get();
    if (!go || !go->activeInHierarchy()) return false;
    // Vitals and placeholder are both optional. An enemy with neither counts as alive for as long
    // as its object is active.
    if (enemy.vitals && enemy.vitals->dead()) return false;
    return !(enemy.placeholder && enemy.placeholder->dead);
}

namespace {
// The root itself counts as within, so a hit on any collider of an enemy, at whatever depth, is a
// hit on that enemy.
bool Within(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// The biggest of an enemy's colliders stands for its body (a torso rather than a hand).
Collider* Body(GameObject* enemy) {
    Collider* best = nullptr;
    // Starting below zero lets a flat collider with no volume still be chosen when there is
    // nothing bigger.
    float most = -1.0f;
    for (Collider* c : enemy->GetComponentsInChildren<Collider>()) {
        Vector3 lo, hi;
        c->GetWorldBounds(lo, hi);
        Vector3 size = hi - lo;
        if (float volume = size.x * size.y * size.z; volume > most) {
            most = volume;
            best = c;
        }
    }
    return best;
}
}  // namespace

BotEnemy BotSenses::Parts(GameObject* go) {
    BotEnemy e;
    e.object = go;
    e.placeholder = go->GetComponent<PlaceholderEnemy>();
    e.vitals = go->GetComponentInChildren<CharacterDamage>(true);
    e.body = Body(go);
    e.picture = go->GetComponentInChildren<MeshRenderer>(true);
    return e;
}

void BotSenses::ListEnemies(GameObject* target) {
    target_ = target;
    enemies_.clear();
    if (!target) return;
    // Each direct child of the target is one enemy, and what lies deeper belongs to that enemy's
    // parts. The list is a snapshot, so deaths are noticed through Alive and not by the list
    // shrinking.
    Transform* t = target->transform();
    enemies_.reserve(static_cast<size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i) {
        enemies_.push_back(Parts(t->GetChild(i)->gameObject()));
    }
}

const BotEnemy* BotSenses::Threat(double now, double interval) {
    if (!player_ || !camera_) return nullptr;
    // Between looks only the known threat is tested. Once it dies the answer is null until
    // threatsAt_, even if another NPC is shooting.
    if (now < threatsAt_) return Alive(threat_) ? &threat_ : nullptr;
    threatsAt_ = now + interval;
    const NPCRegistry* registry = registry_.get();
    if (!registry) return nullptr;
    Vector3 eye = camera_->transform()->position();
    const AI* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const Handle<AI>& h : registry->Npcs) {
        const AI* ai = h.get();
        if (!ai || !ai->gameObject()->activeInHierarchy() || !ai->TargetIsPlayer()) continue;
        if (ai->CharacterDamageComponent && ai->CharacterDamageComponent->dead()) continue;
        float d = (ai->transform()->position() - eye).sqrMagnitude();
        // The distance test comes before the linecast, so a ray is spent only on an NPC nearer
        // than the best one seen so far. Squared distances are enough for the comparison.
        if (d >= bestDistance) continue;
        RaycastHit hit;
        // An NPC is seen when the line to its eyes is clear, or when the first thing the line
        // meets is part of the NPC itself.
        bool seen = !Physics::Linecast(eye, ai->EyePosition(), hit, kShotMask, QueryTriggerInteraction::Ignore) ||
                    Within(hit.transform(), ai->transform());
        if (!seen) continue;
        bestDistance = d;
        best = ai;
    }
    if (!best) {
        threat_ = BotEnemy{};
        return nullptr;
    }
    // Its parts are found again only when another NPC is the threat.
    if (threat_.object.get() != best->gameObject()) threat_ = Parts(best->gameObject());
    return Alive(threat_) ? &threat_ : nullptr;
}

const BotEnemy* BotSenses::NearestEnemy() {
    const LevelController* lc = LevelController::instance;
    if (!lc || !player_ || Constants::activeCounter < 1) return nullptr;
    if (Constants::level < 0 || Constants::level >= static_cast<int>(lc->levels.size())) return nullptr;
    GameObject* root = lc->levels[static_cast<size_t>(Constants::level)].get();
    // activeCounter counts from 1, so 3 means child 2 of the level's root, while level is used as
    // an index from 0.
    Transform* target = root ? root->transform()->GetChild(Constants::activeCounter - 1) : nullptr;
    if (!target || !target->gameObject()->activeInHierarchy()) return nullptr;
    if (target->gameObject() != target_.get()) ListEnemies(target->gameObject());
    Vector3 from = position();
    const BotEnemy* best = nullptr;
    float bestDistance = FLT_MAX;
    for (const BotEnemy& e : enemies_) {
        if (!Alive(e)) continue;
        float d = (e.object->transform()->position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = &e;
        }
    }
    return best;
}

Vector3 BotSenses::AimPoint(const BotEnemy& enemy, float* radius) {
    Vector3 lo, hi;
    bool any = false;
    if (enemy.body && enemy.body->gameObject()->activeInHierarchy()) {
        enemy.body->GetWorldBounds(lo, hi);
        // A collider whose bounds have no size is passed over, and the picture is tried instead.
        any = (hi - lo).sqrMagnitude() > 0.0f;
    }
    if (!any && enemy.picture) {
        Bounds bounds = enemy.picture->bounds();
        lo = bounds.min();
        hi = bounds.max();
        any = true;
    }
    if (!any) {
        if (radius) *radius = 0.3f;
        return enemy.object ? enemy.object->transform()->position() : Vector3{};
    }
    // The narrower horizontal side sets the radius: bounds 0.8 wide and 0.5 deep give 0.25, so the
    // radius does not overstate a body seen from its thin side.
    if (radius) *radius = 0.5f * std::min(hi.x - lo.x, hi.z - lo.z);
    return (lo + hi) * 0.5f;
}

bool BotSenses::InSight(Vector3 eye, Vector3 point, const BotEnemy& enemy) {
    RaycastHit hit;
    // Past this return the line has met something, so hit is filled in and may be read.
    if (!enemy.object || !Physics::Linecast(eye, point, hit, kShotMask, QueryTriggerInteraction::Ignore)) return true;
    return Within(hit.transform(), enemy.object->transform()) || hit.gameObject()->layer == kCivilianLayer;
}

Vector3 BotSenses::ShotDirection() {
    if (const WeaponBehavior* g = gun()) return g->transform()->forward();
    return camera_ ? camera_->transform()->forward() : Vector3::forward();
}

float BotSenses::Spread() {
    const WeaponBehavior* g = gun();
    if (!g) return kDefaultSpread;
    // A shot strays up to 1.2 × shotSpread on each axis (a string of shots with growing
    // recoil about twice that), so up to √2 of it off the line.
    float f = g->useRecoilIncrease ? 2.0f : 1.2f;
    // A shotSpread of 0.02 gives about 0.034, or about 0.057 when the recoil grows.
    return 1.42f * f * g->shotSpread;
}

float BotSenses::Reach() {
    const WeaponBehavior* g = gun();
    return g ? g->range : kDefaultReach;
}

LineOfFire BotSenses::Check(Vector3 eye, Vector3 forward, const BotEnemy& enemy, float range, float spread,
                            float reach) {
    LineOfFire out;
    if (!enemy.object) return out;
    float radius = 0.0f;
    Vector3 aim = AimPoint(enemy, &radius);
    // With forward a unit vector this is the distance to the aim point along the ray. An enemy
    // behind the eye or beyond range leaves both flags false.
    float along = Vector3::Dot(aim - eye, forward);
    if (along <= 0.0f || along > range) return out;

    RaycastHit hit;
    // The ray runs on by the half width, so at 10 m with a radius of 0.3 it is 10.3 m long and can
    // still meet the far half of the body.
    bool blocked = Physics::Raycast(eye, forward, hit, along + radius, kShotMask, QueryTriggerInteraction::Ignore);
    if (blocked && hit.gameObject() && hit.gameObject()->layer == kCivilianLayer) out.civilianInLine = true;
    // The line runs on past the enemy as far as the gun reaches: a shot that misses, or
    // passes a body without colliders, flies on, and walls are no shelter to count on (a
    // street seen at a slant, the edge of a crate or a bench let a shot a hair off the
    // view's ray by), so a civilian anywhere down the line holds the fire.
    // The line widens with the distance: near, middle and far stretches, each swept as wide
    // as its far end (the stretches overlap, as a sweep misses what its start already touches).
    const float stretches[][2] = {{0.0f, 8.0f}, {4.0f, 24.0f}, {16.0f, reach}};
    for (const auto& [from, to] : stretches) {
        if (from >= reach || out.civilianInLine) break;
        // For a reach of 20 the stretches are 0 to 8, 4 to 20 and 16 to 20. With a spread of 0.03
        // their sweeps have radii of 0.84, 1.2 and 1.2.
        float end = std::min(to, reach);
        RaycastHit beside;
        // This sweep tests the civilian layer alone, so walls do not stop it.
        if (Physics::SphereCast(eye + forward * from, kCivilianMargin + spread * end, forward, beside, end - from,
                                1 << kCivilianLayer, QueryTriggerInteraction::Ignore))
            out.civilianInLine = true;
    }

    // hit is read only when the ray was blocked, since otherwise it holds no result.
    if (blocked && Within(hit.transform(), enemy.object->transform())) {
        out.onEnemy = true;
    } else if (!enemy.body) {
        // A body without colliders is met where the ray passes through its width.
        Vector3 closest = eye + forward * along;
        bool through = (closest - aim).magnitude() <= radius;
        // Something solid shields the enemy only if it is nearer than the body's front: at 10 m
        // with a radius of 0.3, a wall at 9.5 m blocks the shot and one at 9.8 m does not.
        out.onEnemy = through && (!blocked || hit.distance >= along - radius);
    }
    return out;
}
