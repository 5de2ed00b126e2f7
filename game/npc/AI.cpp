/*
 * Runs an armed character from spawning to fighting as coroutines that wait on one another.
 * SpawnNPC starts AttackTarget directly for a hunter and StateLoop otherwise; StateLoop looks for
 * a target through CanSeeTarget, awaits AttackTarget once something is seen or heard, and else
 * walks to the post, the waypoint or the player. AttackTarget in turn awaits Shoot. These routines
 * share `target`, `timeout`, `speedAmt` and `attackFinished`, and the last of these holds back
 * movement while a shot is under way. Turning, footsteps and the model's yaw run in coroutines
 * beside them.
 */
#include "game/npc/AI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/NPCAttack.h"
#include "game/npc/NPCRegistry.h"
#include "game/npc/WaypointGroup.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

using namespace eng;

namespace {

float Now() { return static_cast<float>(Time::time()); }

constexpr float kAlertTime = 6.0f;       // seconds an NPC stays alerted after seeing or hearing
constexpr float kHurtSightTime = 6.0f;   // seconds of the wide sight after being hurt
constexpr float kPassInterval = 0.3f;    // between two passes of a state
constexpr float kRepathDistance = 0.5f;  // a destination that moved less keeps its path

}  // namespace

// ---- start-up and spawning ----------------------------------------------------------------

void AI::OnEnable() {
    // This is the post: without a route or a player to follow, StateLoop brings the NPC back here.
    startPosition = transform()->position();
    timeout = 0.0f;
    // The wide sight lasts until attackedTime + 6, here -10, which is before the clock starts, so
    // a fresh NPC does not begin as if it had just been hurt.
    attackedTime = -16.0f;
    // The two audio sources are made on the first enable only; switching the NPC off and on reuses
    // them and does not stack up more.
    if (!footSource_) {
        auto make = [this](float volume) {
            auto* s = gameObject()->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->spatialBlend = 1.0f;
            s->maxDistance = 10.0f;
            s->pitch = 1.0f;
            s->volume = volume;
            return s;
        };
        footSource_ = make(footStepVol);
        voice_ = make(vocalVol);
    }
    searchMask = kDefaultSearchMask;
    GameObject* animObj = objectWithAnims ? objectWithAnims.get() : gameObject();
    model_ = animObj->transform();
    animator_ = animObj->GetComponentInChildren<Animator>(true);
    FindPlayer();
    NPCAttackComponent = GetComponent<NPCAttack>();
    CharacterDamageComponent = GetComponent<CharacterDamage>();
    agent = GetComponent<NavMeshAgent>();
    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = 60.0f;
    }
    // OnEnable can run more than once, and without the clear the list would hold the same
    // colliders again.
    colliders.clear();
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    SetAnimState(kIdle);
    // The first start waits for Start: an NPC built from content is enabled while its
    // object is still being put together (before the scene's values for it are set and
    // before the scene's nav mesh is baked).
    if (!spawned && hasStarted()) SpawnNPC();
}

void AI::Start() {
    FindPlayer();
    NPCRegistryComponent = NPCRegistry::Find();
    if (NPCRegistryComponent) NPCRegistryComponent->RegisterNPC(this);
    // The roll decides whether this NPC exists at all: with a chance of 0.25 a roll of 0.1 keeps
    // it and a roll of 0.6 destroys it. A chance of 1 or more skips the roll.
    if (randomSpawnChance < 1.0f && Random::value() > randomSpawnChance) {
        Destroy(gameObject());
        return;
    }
    // With `spawned` set, neither OnEnable nor Start launches the states; that is left to whoever
    // calls SpawnNPC.
    if (!spawned) SpawnNPC();
}

// The player is the object holding FPSPlayer, named by the main camera.
void AI::FindPlayer() {
    // Called from both OnEnable and Start, so a player that did not exist at the first call can
    // still be found at the second. An object already set is kept and only its components are
    // looked up again.
    if (!playerObj) {
        if (CameraControl* cam = CameraControl::Main()) playerObj = cam->playerObj;
        if (!playerObj)
            if (FPSPlayer* p = FindObjectOfType<FPSPlayer>()) playerObj = p->gameObject();
    }
    if (!playerObj) return;
    playerTransform = playerObj->transform();
    FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    FPSWalker = playerObj->GetComponent<FPSRigidBodyWalker>();
    playerCapsule_ = playerObj->GetComponent<CapsuleCollider>();
    // The walker's own camera is preferred, and the main camera serves when the walker is missing
    // or names none. The weapons found through it are what PlayerShotHeard listens to.
    CameraControl* cam = FPSWalker ? FPSWalker->camera() : nullptr;
    if (!cam) cam = CameraControl::Main();
    if (cam && cam->weaponObj) PlayerWeaponsComponent = cam->weaponObj->GetComponent<PlayerWeapons>();
}

void AI::SpawnNPC() {
    // A second call, such as the one StateLoop makes when huntPlayer turns on, must not leave the
    // earlier states running beside the new ones.
    StopAllCoroutines();
    // RotateTowards clears this flag at its end, which a stopped routine does not reach. Left set,
    // it would keep AttackTarget from starting another turn.
    turning = false;
    // Without a nav mesh the NPC stays put with its coroutines stopped, and a later call can try
    // again.
    if (!agent || !agent->isOnNavMesh()) {
        Log::Line(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer "
            "to navmesh.");
        return;
    }
    spawnTime_ = Now();
    StartCoroutine(PlayFootSteps());
    // Only a model on a child object is turned. When the model is the NPC's own object, its yaw is
    // the heading that RotateTowards steers.
    if (model_ && model_.get() != transform()) StartCoroutine(UpdateModelYaw());
    if (huntPlayer) {
        // CanSeeTarget passes over the player for faction 1 unless the player has attacked, so an
        // ally told to hunt has to leave that faction.
        factionNum = 2;
        attackRange = 2048.0f;
        if (playerTransform) {
            TargetPlayer();
            lastVisibleTargetPosition = TargetAimPoint();
        }
        StartCoroutine(AttackTarget());
        if (playerTransform) {
            speedAmt = runSpeed;
            TravelToPoint(playerTransform->position());
        }
        return;
    }
    // firstWaypoint counts from 1 and the group from 0: a value of 1 starts at index 0. When no
    // waypoint comes back, the NPC stands watch instead.
    Transform* first = (!standWatch && waypointGroup) ? waypointGroup->At(firstWaypoint - 1) : nullptr;
    if (first) {
        curWayPoint = first;
        waypointIndex_ = firstWaypoint - 1;
        startPosition = first->position();
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(startPosition);
        StartCoroutine(Patrol());
    } else {
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        TravelToPoint(startPosition);
        StartCoroutine(StandWatch());
    }
}

// Only moves the post; a later StateLoop pass does the walking, at a run when orderedMove is set.
// While cancelRotate is set, RotateTowards leaves the heading alone, so a turn in progress does
// not work against the order.
void AI::GoToPosition(Vector3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    // Forgetting the NPC target too ends a burst aimed at it.
    target = nullptr;
    TargetAIComponent = nullptr;
    factionNum = factionChange;
}

// ---- targets ------------------------------------------------------------------------------

float AI::PlayerAimHeight() const {
    return (playerCapsule_ ? playerCapsule_->height() : 2.0f) * 0.25f;
}

void AI::TargetPlayer() {
    if (!playerTransform) return;
    target = playerTransform;
    targetEyeHeight = PlayerAimHeight();
    TargetAIComponent = nullptr;
}

void AI::TargetNPC(AI* npc) {
    if (!npc) return;
    TargetAIComponent = npc;
    target = npc->transform();
    targetEyeHeight = npc->eyeHeight;
}

// Once the target is gone this answers with the last known aim point, so callers still get a
// usable position.
Vector3 AI::TargetAimPoint() const {
    Transform* t = target.get();
    if (!t) return lastVisibleTargetPosition;
    return t->position() + t->up() * targetEyeHeight;
}

Vector3 AI::EyePosition() const { return transform()->position() + transform()->up() * eyeHeight; }

bool AI::TargetIsPlayer() const { return target && target == playerTransform; }

// This game's walker has no lean point: leaning is not fed by the mission controls.
bool AI::TargetIsLeanPoint() const { return false; }

// Both links must agree: the NPC has to be active, and `target` has to be its transform. If one
// was changed without the other, the target does not count as alive.
bool AI::TargetNpcAlive() const {
    AI* npc = TargetAIComponent.get();
    return npc && npc->isActiveAndEnabled() && target && target.get() == npc->transform();
}

// The target and its AI component are cleared together, so no half of the pair outlives the other.
// heardPlayer is left to the caller.
void AI::DropTarget() {
    target = nullptr;
    TargetAIComponent = nullptr;
    targetVisible = false;
    heardTarget = false;
}

// ---- perception ---------------------------------------------------------------------------

// A loud shot of the player's weapon in hand within the last two seconds.
bool AI::PlayerShotHeard(float now) const {
    PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    auto* weapon = weapons ? dynamic_cast<WeaponBehavior*>(weapons->CurrentWeapon()) : nullptr;
    return weapon && !weapon->silentShots && now - weapon->shootStartTime < 2.0f;
}

bool AI::IsOwnCollider(const Collider* c) const {
    return c && c->transform()->IsChildOf(transform());
}

// Leaves its answer in targetVisible and the related flags. The cheap tests come first: targets
// that vanished, hearing, range, then the blind spot behind the NPC; only what passes them costs a
// ray. Each early exit that rules out sight must clear targetVisible, because the flag otherwise
// keeps the answer of the last pass.
void AI::CanSeeTarget() {
    const float now = Now();
    // The NPC perceives nothing new in its first second after spawning.
    if (now < spawnTime_ + 1.0f) return;
    if (target) {
        bool npcGone = TargetAIComponent && !TargetAIComponent->enabled();
        if (npcGone || !target->gameObject()->activeInHierarchy()) DropTarget();
    } else if (TargetAIComponent) {
        TargetAIComponent = nullptr;
    }

    const Vector3 eyes = EyePosition();
    if (playerTransform && (factionNum != 1 || playerAttacked)) {
        const Vector3 body = playerTransform->position() + playerTransform->up() * PlayerAimHeight();
        const float playerDistance = Vector3::Distance(eyes, body);
        // Hearing ignores walls but not a rival: the player becomes the target only if there is
        // none yet or it is the player already. While heardPlayer is set, further shots do not
        // extend the alert from here.
        if (!heardPlayer && !huntPlayer && playerDistance < listenRange && (!target || TargetIsPlayer()) &&
            PlayerShotHeard(now)) {
            TargetPlayer();
            timeout = now + kAlertTime;
            heardPlayer = true;
        }
        if (huntPlayer && !TargetIsPlayer()) TargetPlayer();
    }

    if (!target) {
        targetVisible = false;
        return;
    }
    if (!TargetIsPlayer() && !TargetIsLeanPoint() && !TargetNpcAlive()) {
        targetVisible = false;
        return;
    }

    const Vector3 targetPos = TargetAimPoint();
    const Vector3 toTarget = targetPos - eyes;
    const float targetDistance = toTarget.magnitude();
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    // At almost no distance the division would give no direction, so the NPC's own forward stands
    // in.
    const Vector3 targetDirection = targetDistance > 1e-5f ? toTarget / targetDistance : transform()->forward();

    // An unalerted NPC has no eyes in the back of its head, unless the player runs.
    const bool sprinting = FPSWalker && FPSWalker->sprintActive;
    if (!huntPlayer && now > timeout && now > attackedTime + kHurtSightTime && TargetIsPlayer() && !heardPlayer &&
        !sprinting) {
        // The dot product is 1 straight ahead, 0 to the side and -1 straight behind. Below -0.45
        // means more than about 117 degrees off the front, so a player at the NPC's side is still
        // noticed and one at its back is not.
        playerIsBehind = Vector3::Dot(targetDirection, transform()->forward()) < -0.45f;
        if (playerIsBehind) {
            targetVisible = false;
            return;
        }
    } else {
        playerIsBehind = false;
    }

    // The crowd's rays are budgeted per frame: without one, the last answer stands.
    NPCRegistry* registry = NPCRegistryComponent.get();
    if (registry && !registry->TakeSightRay()) return;

    static std::vector<RaycastHit> ownHits;  // only without a registry (tests of one NPC)
    // The registry's buffer is borrowed: its hits are used up before this call returns, and
    // nothing may keep a reference into it.
    std::vector<RaycastHit>& hits = registry ? registry->hitBuffer() : ownHits;
    const int count = Physics::RaycastAll(eyes, targetDirection, hits, targetDistance, searchMask,
                                          QueryTriggerInteraction::Ignore);
    const bool ally = factionNum == 1 && !playerAttacked;
    const Transform* player = playerTransform.get();
    bool blocked = false;
    // The first hit that decides ends the scan, so it depends on hits coming near to far: a wall
    // before the target blocks, one behind it does not matter. The ray ends at the aim point, and
    // finding nothing at all also counts as a clear view.
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits[size_t(i)];
        Transform* t = hit.transform();
        if (!t || IsOwnCollider(hit.collider)) continue;
        if (t == target.get() || t->IsChildOf(target.get())) break;  // reached the target
        const bool onPlayer = player && (t == player || t->IsChildOf(player));
        // An ally is left out of this exception: for it the player in the line counts as an
        // obstacle, so it does not take the shot through them.
        if (onPlayer && !TargetIsPlayer() && !ally) continue;  // an enemy's line of fire passes the player
        blocked = true;
        break;
    }
    sightBlocked = blocked;
    if (!blocked) {
        targetVisible = true;
        pursueTarget = !TargetIsLeanPoint();
        return;
    }
    // The target is out of sight, but a fight it is in can be heard.
    if (TargetAIComponent && now < TargetAIComponent->attackTime && !huntPlayer && targetDistance < listenRange) {
        timeout = now + kAlertTime;
        heardTarget = true;
    }
    targetVisible = false;
}

// ---- the states ---------------------------------------------------------------------------

// The wait between two passes of a state: one frame right after a movement animation
// was started, else kPassInterval. An awaitable rather than a nested routine, so a pass
// costs no routine frame.
AI::PassWait AI::WaitPass() {
    const bool soon = movementStarted_;
    movementStarted_ = false;
    return PassWait{soon};
}

void AI::PassWait::await_suspend(Routine::handle_type h) const {
    if (nextFrame) NextFrame{}.await_suspend(h);
    else WaitForSeconds{kPassInterval}.await_suspend(h);
}

Routine AI::StandWatch() { return StateLoop(false); }
Routine AI::Patrol() { return StateLoop(true); }

// Each pass runs in a fixed order: refresh the range, perceive, fight if there is cause, then
// move. `patrol` is a local copy, so a route that ends turns this same loop into standing watch.
Routine AI::StateLoop(bool patrol) {
    while (true) {
        if (huntPlayer) {
            // SpawnNPC stops this routine too; it ends at its next wait.
            SpawnNPC();
            co_return;
        }
        const float now = Now();
        // Being hurt widens the sight sixfold for six seconds: a range of 20 becomes 120.
        // AttackTarget measures against the same value, so a far shooter is not dropped at once.
        attackRangeAmt = now < attackedTime + kHurtSightTime ? 6.0f * attackRange : attackRange;
        IgnorePlayerCollisions();

        CanSeeTarget();
        if (targetVisible || heardPlayer || heardTarget) {
            // The loop sleeps here until the fight is over, then goes on with the movement part of
            // the same pass.
            co_await AttackTarget();
        } else if (!target && NPCRegistryComponent) {
            NPCRegistryComponent->FindClosestTarget(gameObject(), this, transform()->position(), attackRangeAmt,
                                                    factionNum);
        }

        // Shoot puts attackTime two seconds ahead, so the NPC does not walk back to its route or
        // post right after firing.
        if (Now() > attackTime) {
            const Vector3 pos = transform()->position();
            bool arrived = false;
            if (followPlayer && playerTransform) {
                const Vector3 playerPos = playerTransform->position();
                const float d = Vector3::Distance(pos, playerPos);
                if (d > pickNextDestDist) {
                    // With pickNextDestDist at 2, a player more than 4 away is chased at a run,
                    // one between 2 and 4 is followed at a walk, and within 2 the NPC stops.
                    // Walking has to wait two seconds after the last run, which keeps it from
                    // flickering between the gaits near the limit.
                    if (d > 2.0f * pickNextDestDist) {
                        speedAmt = runSpeed;
                        lastRunTime = Now();
                        TravelToPoint(playerPos);
                    } else if (Now() > lastRunTime + 2.0f) {
                        speedAmt = walkSpeed;
                        TravelToPoint(playerPos);
                    }
                } else {
                    arrived = true;
                }
            } else if (patrol && curWayPoint) {
                const Vector3 wp = curWayPoint->position();
                if (Vector3::Distance(pos, wp) <= pickNextDestDist) {
                    const int count = waypointGroup ? waypointGroup->Count() : 0;
                    if (count <= 1 || (patrolOnce && waypointIndex_ >= count - 1)) {
                        // The route ends here: this point becomes the post.
                        startPosition = wp;
                        patrol = false;
                        arrived = true;
                    } else {
                        // The call also moves waypointIndex_, so the index and the waypoint change
                        // together.
                        curWayPoint = PickNextWaypoint(curWayPoint.get(), waypointIndex_);
                        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                        if (curWayPoint) TravelToPoint(curWayPoint->position());
                    }
                } else {
                    speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                    TravelToPoint(wp);
                }
            } else {
                if (Vector3::Distance(pos, startPosition) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    TravelToPoint(startPosition);
                } else {
                    arrived = true;
                }
            }
            if (arrived) {
                // Reached again on each pass at the goal, which keeps the NPC standing and its
                // footsteps silent.
                speedAmt = 0.0f;
                if (agent) agent->Stop();
                SetSpeed(0.0f);
            }
        }
        co_await WaitPass();
    }
}

// One fight, from the alert to the loss of the target. It returns when the target is gone, out of
// range, or unseen until the alert runs out, and StateLoop then carries on. Under huntPlayer the
// range and alert exits are skipped and the player is made the target again on each pass.
Routine AI::AttackTarget() {
    // Holds back fights in the first second after the level has loaded.
    if (Time::timeSinceLevelLoad() < 1.0) co_await WaitForSeconds{1.0f};
    bool firstFrame = true;
    while (true) {
        // This test concerns NPC targets only; for the player TargetAIComponent is null.
        const bool npcDead = TargetAIComponent ? !TargetNpcAlive() : false;
        if (!target || (npcDead && !huntPlayer)) {
            damaged = false;
            heardPlayer = false;
            timeout = 0.0f;
            TargetAIComponent = nullptr;
            co_return;
        }

        float now = Now();
        if (firstFrame) {
            firstFrame = false;
            if (AudioClip* alert = RandomClip(alertSnds)) PlayVoice(alert, alertVol, true);
            alertTaunt_ = true;
            // Starting the taunt clock here keeps a taunt from following the alert cry at once.
            // After tauntDelay the chance is rolled on each pass, so a low chance delays a taunt
            // but does not rule it out.
            lastTauntTime_ = now;
        } else if (!tauntSnds.empty() && now > lastTauntTime_ + tauntDelay && Random::value() < tauntChance) {
            PlayVoice(RandomClip(tauntSnds), tauntVol, true);
            lastTauntTime_ = now;
        }

        if (huntPlayer) {
            TargetPlayer();
            if (playerTransform) {
                speedAmt = runSpeed;
                TravelToPoint(playerTransform->position());
            }
        } else {
            if (heardPlayer || heardTarget) SearchTarget(lastVisibleTargetPosition);
            if (target && Vector3::Distance(transform()->position(), target->position()) > attackRangeAmt) {
                speedAmt = walkSpeed;
                DropTarget();
                co_return;
            }
        }

        // Taken before CanSeeTarget, which may drop the target, and taken whether or not the
        // target was in view. A chase during the alert therefore heads for where the target is
        // now.
        lastVisibleTargetPosition = TargetAimPoint();
        CanSeeTarget();
        now = Now();

        if (!targetVisible) {
            if (!huntPlayer && attackFinished) {
                // The alert lasts six seconds past the last sighting or sound: a target last seen
                // at 20 is chased until 26, then given up.
                if (now > timeout) {
                    heardPlayer = false;
                    alertTaunt_ = false;
                    speedAmt = 0.0f;
                    SetSpeed(0.0f);
                    if (agent) agent->Stop();
                    DropTarget();
                    co_return;
                }
                speedAmt = runSpeed;
                TravelToPoint(lastVisibleTargetPosition);
            }
        } else {
            timeout = now + kAlertTime;
            const Vector3 pos = transform()->position();
            const Vector3 aim = lastVisibleTargetPosition;
            const bool inRange = Vector3::Distance(pos, aim) < shootRange;
            if (inRange) {
                // A turn already running follows the moving target by itself, so it is not
                // restarted on each pass.
                if (!turning) {
                    StopCoroutine(turnRoutine_);
                    turnRoutine_ = StartCoroutine(RotateTowards(aim, 20.0f, 2.0f, true));
                }
                speedAmt = 0.0f;
            } else if (!huntPlayer) {
                speedAmt = runSpeed;
                TravelToPoint(aim);
            }
            Vector3 facing = transform()->forward();
            Vector3 toAim = aim - pos;
            // Heights are removed from both directions, so a target on a roof or down a slope does
            // not count as badly aimed.
            facing.y = 0.0f;
            toAim.y = 0.0f;
            const bool aimed = Vector3::Angle(facing, toAim) < shootAngle_;
            if (inRange && aimed && attackFinished) {
                // Awaiting the shot keeps the next pass from moving or firing again before it is
                // over.
                co_await Shoot();
            } else if (inRange) {
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (agent) agent->Stop();
            }
        }
        co_await WaitPass();
    }
}

// attackFinished is false from here to the end of the recovery. Meanwhile TravelToPoint and
// SearchTarget do nothing, and SetSpeed does not replace the shooting animation with idle.
Routine AI::Shoot() {
    attackFinished = false;
    speedAmt = 0.0f;
    if (agent) agent->Stop();
    SetAnimState(kShoot);
    if (animator_) animator_->SetTrigger("Attack");
    co_await WaitForSeconds{delayShootTime};
    if (NPCAttackComponent) NPCAttackComponent->Fire();
    if (cancelAttackTaunt && voice_) voice_->Stop();
    // Read in two places: StateLoop waits for it before walking, and another NPC aiming at this
    // one can hear the fight until then.
    attackTime = Now() + 2.0f;
    // delayShootTime is waited once before the shot and once after. With 0.2 and a shotDuration of
    // 1, a whole attack takes 1.4 to 2.15 seconds.
    co_await WaitForSeconds{delayShootTime + Random::Range(shotDuration, shotDuration + 0.75f)};
    attackFinished = true;
    SetAnimState(kIdle);
}

// Turns for the full turnTimer, even when the NPC already faces the right way. It tracks a live
// target and falls back to the fixed position when there is none.
Routine AI::RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool /*attacking*/) {
    speedAmt = 0.0f;
    if (agent) agent->Stop();
    SetSpeed(0.0f);
    turning = true;
    const float end = Now() + turnTimer;
    while (Now() < end) {
        if (!cancelRotate) {
            Vector3 point = position;
            if (TargetIsPlayer() || TargetNpcAlive()) point = TargetAimPoint();
            Vector3 dir = point - transform()->position();
            dir.y = 0.0f;
            // A point straight above, below or on the NPC gives no direction to look in, so the
            // heading stays.
            if (dir.sqrMagnitude() > 1e-6f) {
                Quaternion want = Quaternion::LookRotation(dir);
                // Each frame covers a share of the angle still left: at speed 20 and 60 frames a
                // second that is a third, fast at first and gentle at the end.
                Quaternion q = Quaternion::Slerp(transform()->rotation(), want, rotationSpeed * Time::deltaTime());
                // Only the yaw is kept, so the NPC stays upright.
                transform()->SetRotation(Quaternion::Euler(0.0f, q.eulerAngles().y, 0.0f));
            }
        }
        co_await NextFrame{};
    }
    turning = false;
}

// ---- movement and animation ---------------------------------------------------------------

void AI::TravelToPoint(Vector3 position) {
    if (!attackFinished || !agent) return;
    // Path requests only when the destination has moved: a chase re-plans as the target
    // walks away, not at every pass.
    const bool moving = agent->hasPath() || agent->pathPending();
    // A destination 0.3 away from the current one keeps its path, one 0.8 away asks for a new one.
    if (!moving || Vector3::Distance(agent->destination(), position) > kRepathDistance) agent->SetDestination(position);
    agent->Resume();
    agent->speed = speedAmt;
    // Comes last, since it reads the agent's path and stopped state, which the lines above have
    // just changed.
    SetSpeed(speedAmt);
}

// Picks animation and step rhythm together. A speed counts only while the agent has a path, so the
// NPC does not walk on the spot, and running means strictly faster than walkSpeed. A step interval
// of 0 silences the footsteps.
void AI::SetSpeed(float speed) {
    const bool withPath = agent && (agent->hasPath() || agent->pathPending()) && !agent->isStopped();
    if (withPath && speed > walkSpeed) {
        SetAnimState(kRun);
        stepInterval_ = runStepTime;
    } else if (withPath && speed > 0.0f) {
        SetAnimState(kWalk);
        stepInterval_ = walkStepTime;
    } else {
        if (attackFinished) SetAnimState(kIdle);
        stepInterval_ = 0.0f;
    }
}

void AI::SetAnimState(int state) {
    // Only a change into walking or running raises the flag, not a repeat of the same state.
    // WaitPass uses it up and brings the next pass one frame later.
    if (state != animState_ && (state == kWalk || state == kRun)) movementStarted_ = true;
    animState_ = state;
    if (!animator_) return;
    animator_->SetInteger("AnimState", state);
    animator_->speed = state == kRun ? runAnimSpeed : state == kWalk ? walkAnimSpeed : state == kShoot ? shootAnimSpeed : 1.0f;
}

// With three waypoints the indexes run 0, 1, 2, 1, 0, 1 and so on: reaching either end flips
// countBackwards before the step is taken. A route of one point, or none, returns the current
// waypoint.
Transform* AI::PickNextWaypoint(Transform* current, int number) {
    const int count = waypointGroup ? waypointGroup->Count() : 0;
    if (count <= 1) return current;
    // Forward to the last waypoint, then back to the first.
    if (!countBackwards && number >= count - 1) countBackwards = true;
    else if (countBackwards && number <= 0) countBackwards = false;
    waypointIndex_ = countBackwards ? number - 1 : number + 1;
    // Guards against a start index outside the route.
    waypointIndex_ = std::clamp(waypointIndex_, 0, count - 1);
    return waypointGroup->At(waypointIndex_);
}

// Heads for the given place while the target still exists. If it is gone, clearing the timeout
// lets the fight end without running out the alert.
void AI::SearchTarget(Vector3 position) {
    if (!attackFinished) return;
    if (!TargetIsPlayer() && !TargetIsLeanPoint() && !TargetNpcAlive()) {
        timeout = 0.0f;
        damaged = false;
    } else if (!huntPlayer) {
        speedAmt = runSpeed;
        TravelToPoint(position);
    }
}

void AI::IgnorePlayerCollisions() {
    // Done once, but only when the player's capsule is known; until then each StateLoop pass tries
    // again.
    if (collisionsIgnored_ || !playerCapsule_) return;
    collisionsIgnored_ = true;
    for (auto& h : colliders)
        if (Collider* c = h.get()) Physics::IgnoreCollision(c, playerCapsule_.get());
}

Routine AI::UpdateModelYaw() {
    while (true) {
        if (model_) {
            const bool moving = agent && agent->velocity().sqrMagnitude() > 0.01f;
            Vector3 e = model_->localEulerAngles();
            const float step = 180.0f * Time::deltaTime();
            // DeltaAngle takes the short way round, so 350 to 10 is a turn of 20 and not of -340.
            // The turn is limited to 180 degrees a second, or 3 degrees a frame at 60 frames a
            // second.
            e.y += Mathf::Clamp(Mathf::DeltaAngle(e.y, moving ? movingYaw : idleYaw), -step, step);
            model_->SetLocalEulerAngles(e);
        }
        co_await NextFrame{};
    }
}

// ---- sounds -------------------------------------------------------------------------------

AudioClip* AI::RandomClip(const std::vector<AudioClip*>& clips) const {
    // An empty list gives null, which PlayVoice accepts in silence.
    if (clips.empty()) return nullptr;
    return clips[size_t(Random::Range(0, int(clips.size())))];
}

// Alerts, taunts and replies share one source, so a new line takes the place of the one playing.
// Volume and pitch are set each time because the last line may have changed them.
void AI::PlayVoice(AudioClip* clip, float volume, bool randomPitch) {
    if (!clip || !voice_) return;
    voice_->clip = clip;
    voice_->volume = volume;
    voice_->pitch = randomPitch ? Random::Range(0.94f, 1.0f) : 1.0f;
    voice_->Play();
}

Routine AI::PlayFootSteps() {
    while (true) {
        if (stepInterval_ > 0.0f && footSource_ && !footSteps.empty()) {
            footSource_->PlayOneShot(RandomClip(footSteps), footStepVol);
            co_await WaitForSeconds{stepInterval_};
        } else {
            // While the NPC stands still the routine only looks again every 0.3 seconds, so the
            // first step may sound that much late.
            co_await WaitForSeconds{kPassInterval};
        }
    }
}

// ---- the friendly command -----------------------------------------------------------------

bool AI::OnMessage(std::string_view message, const std::any&) {
    // False means the command was not taken. CommandNPC repeats the faction and followOnUse tests
    // because it can also be called directly.
    if (message != "CommandNPC" || factionNum != 1 || !followOnUse || !isActiveAndEnabled()) return false;
    CommandNPC();
    return true;
}

void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const float now = Now();
    // The half second runs from the last accepted command; quick presses do not extend it, so the
    // NPC obeys again even while the key is hammered.
    if (now < lastCommandTime_ + 0.5f) {
        // Quick repeated presses are counted; enough of them get a joke.
        if (++commandPresses_ >= jokeActivate) {
            commandPresses_ = 0;
            PlayVoice(Random::value() < 0.5f ? jokeFx : jokeFx2, vocalVol, false);
        }
        return;
    }
    lastCommandTime_ = now;
    orderedMove = false;
    cancelRotate = false;
    if (playerTransform) {
        // Fights use the same turn routine, so the old turn is stopped before this one takes over
        // the heading.
        StopCoroutine(turnRoutine_);
        turnRoutine_ = StartCoroutine(RotateTowards(playerTransform->position(), 10.0f, 1.0f, false));
    }
    const bool jokePlaying = voice_ && voice_->isPlaying() && voice_->clip && (voice_->clip == jokeFx || voice_->clip == jokeFx2);
    if (!followPlayer) {
        // A joke still playing is not cut off by the reply, but the NPC follows all the same.
        if (!jokePlaying) PlayVoice(Random::value() < 0.5f ? followFx1 : followFx2, vocalVol, false);
        followPlayer = true;
    } else {
        PlayVoice(Random::value() < 0.5f ? stayFx1 : stayFx2, vocalVol, false);
        // The place where it was told to stay becomes the post; otherwise an NPC without a route
        // would walk back to its old one.
        startPosition = transform()->position();
        followPlayer = false;
    }
}

// ---- reflection ---------------------------------------------------------------------------

void AI::Reflect(TypeBuilder<AI>& t) {
    // The strings are the names under which content refers to the fields, so a renamed member
    // should keep its string.
    t.Field("spawned", &AI::spawned)
        .Field("factionNum", &AI::factionNum)
        .Field("playerAttacked", &AI::playerAttacked)
        .Field("attackedTime", &AI::attackedTime)
        .Field("huntPlayer", &AI::huntPlayer)
        .Field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .Field("standWatch", &AI::standWatch)
        .Field("waypointGroup", &AI::waypointGroup)
        .Field("firstWaypoint", &AI::firstWaypoint)
        .Field("patrolOnce", &AI::patrolOnce)
        .Field("walkOnPatrol", &AI::walkOnPatrol)
        .Field("followPlayer", &AI::followPlayer)
        .Field("followOnUse", &AI::followOnUse)
        .Field("leadPlayer", &AI::leadPlayer)
        .Field("orderedMove", &AI::orderedMove)
        .Field("playerFollow", &AI::playerFollow)
        .Field("pickNextDestDist", &AI::pickNextDestDist)
        .Field("runSpeed", &AI::runSpeed)
        .Field("walkSpeed", &AI::walkSpeed)
        .Field("walkAnimSpeed", &AI::walkAnimSpeed)
        .Field("runAnimSpeed", &AI::runAnimSpeed)
        .Field("randomSpawnChance", &AI::randomSpawnChance)
        .Field("shootRange", &AI::shootRange)
        .Field("attackRange", &AI::attackRange)
        .Field("attackRangeAmt", &AI::attackRangeAmt)
        .Field("listenRange", &AI::listenRange)
        .Field("sneakRangeMod", &AI::sneakRangeMod)
        .Field("shotDuration", &AI::shotDuration)
        .Field("delayShootTime", &AI::delayShootTime)
        .Field("randShotDelay", &AI::randShotDelay)
        .Field("shootAnimSpeed", &AI::shootAnimSpeed)
        .Field("eyeHeight", &AI::eyeHeight)
        .Field("searchMask", &AI::searchMask)
        .Field("target", &AI::target)
        .Field("TargetAIComponent", &AI::TargetAIComponent)
        .Field("targetEyeHeight", &AI::targetEyeHeight)
        .Field("targetVisible", &AI::targetVisible)
        .Field("heardPlayer", &AI::heardPlayer)
        .Field("heardTarget", &AI::heardTarget)
        .Field("pursueTarget", &AI::pursueTarget)
        .Field("sightBlocked", &AI::sightBlocked)
        .Field("playerIsBehind", &AI::playerIsBehind)
        .Field("timeout", &AI::timeout)
        .Field("lastVisibleTargetPosition", &AI::lastVisibleTargetPosition)
        .Field("attackTime", &AI::attackTime)
        .Field("attackFinished", &AI::attackFinished)
        .Field("damaged", &AI::damaged)
        .Field("cancelRotate", &AI::cancelRotate)
        .Field("turning", &AI::turning)
        .Field("startPosition", &AI::startPosition)
        .Field("curWayPoint", &AI::curWayPoint)
        .Field("countBackwards", &AI::countBackwards)
        .Field("speedAmt", &AI::speedAmt)
        .Field("lastRunTime", &AI::lastRunTime)
        .Field("vocalVol", &AI::vocalVol)
        .Field("tauntSnds", &AI::tauntSnds)
        .Field("tauntDelay", &AI::tauntDelay)
        .Field("tauntChance", &AI::tauntChance)
        .Field("tauntVol", &AI::tauntVol)
        .Field("alertSnds", &AI::alertSnds)
        .Field("alertVol", &AI::alertVol)
        .Field("cancelAttackTaunt", &AI::cancelAttackTaunt)
        .Field("stayFx1", &AI::stayFx1)
        .Field("stayFx2", &AI::stayFx2)
        .Field("followFx1", &AI::followFx1)
        .Field("followFx2", &AI::followFx2)
        .Field("moveToFx1", &AI::moveToFx1)
        .Field("moveToFx2", &AI::moveToFx2)
        .Field("jokeFx", &AI::jokeFx)
        .Field("jokeFx2", &AI::jokeFx2)
        .Field("jokeActivate", &AI::jokeActivate)
        .Field("footSteps", &AI::footSteps)
        .Field("footStepVol", &AI::footStepVol)
        .Field("walkStepTime", &AI::walkStepTime)
        .Field("runStepTime", &AI::runStepTime)
        .Field("objectWithAnims", &AI::objectWithAnims)
        .Field("idleYaw", &AI::idleYaw)
        .Field("movingYaw", &AI::movingYaw)
        .Field("playerObj", &AI::playerObj);
}
