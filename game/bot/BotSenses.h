#pragma once
// What the bot may know of a running mission, read and never changed: the player's parts
// (found once when the mission is there, kept as handles), the live enemies of the active
// target, the armed NPC that shoots at the player from in sight, where to aim at one, and
// what lies in the line of fire.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/PlaceholderEnemy.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/NPCRegistry.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/SmoothMouseLook.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

class HeldWeapon;

// One enemy of the active target with the parts the bot reads of it, found when the
// target becomes active.
struct BotEnemy {
    eng::Handle<eng::GameObject> object;
    eng::Handle<PlaceholderEnemy> placeholder;
    eng::Handle<CharacterDamage> vitals;    // an armed NPC's health
    eng::Handle<eng::Collider> body;        // the biggest collider on it or beneath it
    eng::Handle<eng::MeshRenderer> picture; // the first mesh on it or beneath it
};

// What the view's ray meets on its way to an enemy.
struct LineOfFire {
    bool onEnemy = false;         // the ray meets the enemy before anything else
    bool civilianInLine = false;  // a civilian stands in or beside the line, as far as the gun reaches
};

class BotSenses {
public:
    static constexpr int kCivilianLayer = 22;
    static constexpr int kNpcLayer = 13;
    // What the player's shots pass through: the player's own colliders, water and
    // the layer that ignores rays.
    static constexpr int kShotMask = ~((1 << 2) | (1 << 11) | (1 << 18) | (1 << 20));
    // Half the width of the line kept clear of civilians at the eye: a body's half width
    // and the gun's offset from the eye. It widens with the distance by the spread.
    static constexpr float kCivilianMargin = 0.6f;
    // The spread assumed without a gun to ask: tangent of the widest shot off the view's line.
    static constexpr float kDefaultSpread = 0.03f;
    static constexpr float kDefaultReach = 100.0f;  // metres a shot flies without a gun to ask

    // Finds the player rig of the mission; false while there is none (a loading scene).
    bool Attach();
    void Detach();
    bool attached() const;

    FPSPlayer* player() const { return player_.get(); }
    SmoothMouseLook* look() const { return look_.get(); }
    eng::Transform* eye() const;  // the first-person camera
    eng::Vector3 position() const;  // the player object's position (the body's centre)
    // The weapon in hand, or null with empty hands or no inventory.
    HeldWeapon* weapon() const;
    // Empty hands while the inventory holds a weapon to draw.
    bool EmptyHanded() const;
    // The same when it is a gun with a magazine or cartridges to count, else null.
    const WeaponBehavior* gun();
    // Where a shot leaves the eye for: the gun's forward (its pose sways and bobs about the
    // view's), else the view's.
    eng::Vector3 ShotDirection();
    // How far off that line the gun in hand may put a shot (tangent of the angle), and
    // how far its shots reach.
    float Spread();
    float Reach();

    // The live enemy of the active target nearest to the player, or null. The target's
    // enemies are looked over again only when another target becomes active.
    const BotEnemy* NearestEnemy();
    // An enemy counts as alive while it stands in the world and has not died.
    static bool Alive(const BotEnemy& enemy);
    // The nearest live armed NPC, of the active target or not, that has the player as its
    // target and can be seen from the eye: it is shooting, so it is answered first. The NPCs
    // are looked over every `interval` seconds of `now`; in between the last one found
    // stands while it lives. Null when none.
    const BotEnemy* Threat(double now, double interval);
    // The middle of the enemy's body (its biggest collider, else its picture, else its position)
    // and the half width of that body.
    static eng::Vector3 AimPoint(const BotEnemy& enemy, float* radius = nullptr);

    // Whether the enemy's point can be seen from the eye: nothing solid in between (a
    // civilian is no wall; the fire waits for it instead).
    static bool InSight(eng::Vector3 eye, eng::Vector3 point, const BotEnemy& enemy);
    // The view's ray from the eye along its forward, checked against an enemy up to
    // `range`; shots may stray `spread` (a tangent) off it and fly `reach` metres.
    static LineOfFire Check(eng::Vector3 eye, eng::Vector3 forward, const BotEnemy& enemy, float range,
                            float spread = kDefaultSpread, float reach = kDefaultReach);

private:
    eng::Handle<FPSPlayer> player_;
    eng::Handle<SmoothMouseLook> look_;
    eng::Handle<CameraControl> camera_;
    eng::Handle<PlayerWeapons> weapons_;
    eng::Handle<WeaponBehavior> gun_;
    const HeldWeapon* gunAsked_ = nullptr;  // the weapon gun_ was found for
    std::vector<BotEnemy> enemies_;
    eng::Handle<eng::GameObject> target_;  // the target whose enemies are listed
    eng::Handle<NPCRegistry> registry_;    // the scene's armed NPCs
    BotEnemy threat_;                       // the NPC found shooting at the player
    double threatsAt_ = 0.0;                // the next look over the NPCs
    void ListEnemies(eng::GameObject* target);
    static BotEnemy Parts(eng::GameObject* go);
};
