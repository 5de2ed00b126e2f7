#pragma once
// AI: the brain of an armed NPC. It picks a target (the player or an NPC of a hostile
// faction), perceives it by sight and hearing, guards a post, patrols a route, follows
// the player or chases and searches for its target on the nav mesh, turns toward it and
// triggers its weapon (NPCAttack). Health and death are CharacterDamage's; it tells the
// AI when it was hurt by writing attackedTime, damaged, playerAttacked and the target.
//
// Sections of AI.cpp: start-up and spawning, perception (CanSeeTarget), the states
// (StandWatch, Patrol, AttackTarget, Shoot, RotateTowards), movement and animation,
// sounds, the friendly command, reflection.
//
// Factions: 1 fights beside the player (and ignores him until he hurts it), 2 fights the
// player and faction 1, 3 fights everyone.
//
// Cost: the states are routines that wake every 0.3 s, so a crowd spends one pass per NPC
// every few frames; the sight rays of all NPCs draw on the registry's per-frame budget (an
// NPC whose ray is not granted keeps its last answer until its next pass), and nothing in a
// pass allocates (the ray results go into a list kept by the registry).
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class CapsuleCollider;
class Collider;
class NavMeshAgent;
}  // namespace eng
class FPSPlayer;
class FPSRigidBodyWalker;
class PlayerWeapons;
class NPCAttack;
class CharacterDamage;
class NPCRegistry;
class NPCSpawner;
class WaypointGroup;

class AI : public eng::Component {
public:
    // "AnimState" values of the NPC's animator.
    enum AnimState { kIdle = 0, kWalk = 1, kRun = 2, kShoot = 3 };
    // Layers the sight line and the NPC's shots hit: world props, 10, the player's
    // colliders and NPC body parts.
    static constexpr int kDefaultSearchMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 20);

    // ---- set per NPC in the scene
    bool spawned = false;  // created by a spawner, which starts it
    int factionNum = 1;
    bool playerAttacked = false;
    float attackedTime = -16.0f;
    bool huntPlayer = false;
    bool ignoreFriendlyFire = false;  // the player's hits never turn this ally against him
    bool standWatch = false;
    eng::Handle<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;  // 1-based
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    bool followPlayer = false, followOnUse = false, leadPlayer = false, orderedMove = false, playerFollow = false;
    float pickNextDestDist = 2.5f;
    float runSpeed = 6.0f, walkSpeed = 1.0f;
    float walkAnimSpeed = 1.0f, runAnimSpeed = 1.0f;
    float randomSpawnChance = 1.0f;
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float attackRangeAmt = 30.0f;
    float listenRange = 30.0f;
    float sneakRangeMod = 0.4f;
    float shotDuration = 0.0f;
    float delayShootTime = 0.35f, randShotDelay = 0.75f;
    float shootAnimSpeed = 1.0f;
    float eyeHeight = 0.4f;
    int searchMask = kDefaultSearchMask;

    // ---- target and perception
    eng::Handle<eng::Transform> target;
    eng::Handle<AI> TargetAIComponent;
    float targetEyeHeight = 0.0f;
    bool targetVisible = false, heardPlayer = false, heardTarget = false, pursueTarget = false,
         sightBlocked = false, playerIsBehind = false;
    float timeout = 0.0f;
    eng::Vector3 lastVisibleTargetPosition{};
    float attackTime = -16.0f;
    bool attackFinished = true;
    bool damaged = false;
    bool cancelRotate = false, turning = false;
    eng::Vector3 startPosition{};
    eng::Handle<eng::Transform> curWayPoint;
    bool countBackwards = false;
    float speedAmt = 0.0f, lastRunTime = 0.0f;

    // ---- voice and steps (all optional)
    float vocalVol = 0.7f;
    std::vector<eng::AudioClip*> tauntSnds;
    float tauntDelay = 2.0f, tauntChance = 0.5f, tauntVol = 0.7f;
    std::vector<eng::AudioClip*> alertSnds;
    float alertVol = 0.7f;
    bool cancelAttackTaunt = false;
    eng::AudioClip* stayFx1 = nullptr;
    eng::AudioClip* stayFx2 = nullptr;
    eng::AudioClip* followFx1 = nullptr;
    eng::AudioClip* followFx2 = nullptr;
    eng::AudioClip* moveToFx1 = nullptr;
    eng::AudioClip* moveToFx2 = nullptr;
    eng::AudioClip* jokeFx = nullptr;
    eng::AudioClip* jokeFx2 = nullptr;
    int jokeActivate = 33;
    std::vector<eng::AudioClip*> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1.0f, runStepTime = 1.0f;

    // ---- animation
    eng::Handle<eng::GameObject> objectWithAnims;  // the model with the animator; own object when empty
    float idleYaw = 0.0f, movingYaw = 0.0f;         // the model's yaw offsets standing and moving

    // ---- references, found on enable (a spawner sets NPCSpawnerComponent)
    eng::Handle<eng::GameObject> playerObj;
    eng::Handle<eng::Transform> playerTransform;
    eng::Handle<FPSPlayer> FPSPlayerComponent;
    eng::Handle<FPSRigidBodyWalker> FPSWalker;
    eng::Handle<PlayerWeapons> PlayerWeaponsComponent;
    eng::Handle<NPCAttack> NPCAttackComponent;
    eng::Handle<CharacterDamage> CharacterDamageComponent;
    eng::Handle<NPCRegistry> NPCRegistryComponent;
    eng::Handle<NPCSpawner> NPCSpawnerComponent;
    eng::Handle<eng::NavMeshAgent> agent;
    std::vector<eng::Handle<eng::Collider>> colliders;  // the NPC's own (body parts)

    AI() = default;

    // ---- operations
    // (Re)starts the behaviour: hunting, patrolling or guarding.
    void SpawnNPC();
    // The player's use input on a friendly follower: follow him, or stay here.
    void CommandNPC();
    // An ordered move: the post becomes `position`; runToPos runs there.
    void GoToPosition(eng::Vector3 position, bool runToPos);
    void ChangeFaction(int factionChange);

    // Targets the player's body (aim height a quarter of his capsule), or an NPC.
    void TargetPlayer();
    void TargetNPC(AI* npc);
    // The height above the player's origin that NPCs aim at: a quarter of his capsule.
    float PlayerAimHeight() const;
    // The point an NPC aims at on its target right now.
    eng::Vector3 TargetAimPoint() const;
    // True while the target is the player (or his lean point).
    bool TargetIsPlayer() const;
    // The NPC's eyes: its position raised by eyeHeight along its up vector.
    eng::Vector3 EyePosition() const;
    // The voice source (alerts, taunts, commands); CharacterDamage silences it on death.
    eng::AudioSource* voice() const { return voice_.get(); }
    float spawnTime() const { return spawnTime_; }
    float shootAngle() const { return shootAngle_; }

    // Perception: sight and hearing of the current target; sets targetVisible.
    void CanSeeTarget();
    void SearchTarget(eng::Vector3 position);
    void TravelToPoint(eng::Vector3 position);
    void SetSpeed(float speed);
    eng::Transform* PickNextWaypoint(eng::Transform* current, int number);

    // ---- the behaviour states (routines)
    eng::Routine StandWatch();
    eng::Routine Patrol();
    eng::Routine AttackTarget();
    eng::Routine Shoot();
    eng::Routine RotateTowards(eng::Vector3 position, float rotationSpeed, float turnTimer, bool attacking);
    eng::Routine PlayFootSteps();
    eng::Routine UpdateModelYaw();

    // "CommandNPC" (the player's use press on this NPC): CommandNPC for a follower that
    // takes commands; unanswered otherwise.
    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<AI>& t);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void FindPlayer();
    bool TargetIsLeanPoint() const;
    bool TargetNpcAlive() const;
    void DropTarget();
    void SetAnimState(int state);
    void PlayVoice(eng::AudioClip* clip, float volume, bool randomPitch);
    eng::AudioClip* RandomClip(const std::vector<eng::AudioClip*>& clips) const;
    bool PlayerShotHeard(float now) const;
    bool IsOwnCollider(const eng::Collider* c) const;
    void IgnorePlayerCollisions();
    eng::Routine StateLoop(bool patrol);
    struct PassWait {
        bool nextFrame;
        bool await_ready() const noexcept { return false; }
        void await_suspend(eng::Routine::handle_type h) const;
        void await_resume() const noexcept {}
    };
    PassWait WaitPass();

    float shootAngle_ = 3.0f;
    float spawnTime_ = 0.0f;
    float lastTauntTime_ = 0.0f;
    bool alertTaunt_ = false;
    bool collisionsIgnored_ = false;
    bool movementStarted_ = false;  // a movement animation has just been started: next pass in one frame
    float stepInterval_ = 0.0f;     // 0: no footsteps
    float lastCommandTime_ = -1.0f;
    int commandPresses_ = 0;
    int waypointIndex_ = 0;  // 0-based index of curWayPoint in its group
    int animState_ = kIdle;
    eng::RoutineHandle turnRoutine_;
    eng::Handle<eng::Animator> animator_;
    eng::Handle<eng::AudioSource> footSource_, voice_;
    eng::Handle<eng::CapsuleCollider> playerCapsule_;
    eng::Handle<eng::Transform> model_;
};
