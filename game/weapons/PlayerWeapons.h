#pragma once
// PlayerWeapons: the weapons the player carries, on the weapon holder under the camera.
// Every weapon is a child object with a WeaponBehavior; exactly one is active.
//
//   weaponOrder   every weapon in selection order, the index is the weapon number:
//                 0 empty hands, 1 the backup pistol (never dropped, fallen back on),
//                 then the shop's weapons in the shop's order, then the scene's own
//   start         each weapon learns its number; the weapon chosen in the menus
//                 (Constants::selectedWeapon + 2) becomes owned; firstWeapon is raised
//   SelectWeapon  lowers the weapon in hand, waits 0.2 s, raises the new one; the
//                 switch window (`switching`, 0.87 s) keeps the weapon from firing and
//                 the controls from switching again
//   per frame     the grenade slot (cycling the grenade type, quick throws that return
//                 to the weapon in hand), dropping, the dead player's drop, next and
//                 previous, holstering, the number row; the holder stays on the camera
//
// Within the first second of a level a switch plays no sound; within the first two the
// new weapon comes up at once, so the mission starts with its weapon already in hand.
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class HeldWeapon;
class InputControl;
class SmoothMouseLook;
class WeaponBehavior;

class PlayerWeapons : public eng::Component {
public:
    PlayerWeapons() { SetPhases(eng::Phase::Update | eng::Phase::LateUpdate); }

    // ---- configuration
    std::vector<eng::Handle<eng::GameObject>> weaponOrder;
    std::vector<eng::Handle<eng::GameObject>> grenadeOrder;  // each is also in weaponOrder
    int firstWeapon = 0;
    int maxWeapons = 10;  // carry limit the pickups respect
    int backupWeapon = 1;
    eng::AudioClip* changesnd = nullptr;
    eng::Color waterMuzzleFlashColor{0.5f, 0.7f, 1.0f, 1.0f};
    eng::Handle<eng::Transform> sunLightObj;  // the first directional light when not set
    eng::Color shadeColor{0.6f, 0.6f, 0.65f, 1.0f};
    // How long ejected shells ride along with the weapon: normal, dead-zone aiming, slow motion.
    float shellParentTime = 0.5f, shellDzParentTime = 0.1f, shellBtParentTime = 0.2f;
    float switchMoveSpeed = 10.0f;  // how fast the weapon in hand follows switchMove

    // ---- state
    int grenadeWeapon = -1;  // weapon number of the current grenade type
    int totalWeapons = 0;    // owned weapons that count toward the carry limit
    int currentWeapon = 0;
    int currentGrenade = 0;  // index into grenadeOrder
    eng::Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;
    float switchTime = -16.0f;
    bool switching = false;  // for 0.87 s after switchTime
    float sprintSwitchTime = -16.0f;  // stamped by the weapon entering or leaving its sprint pose
    bool displayingGrenade = false;
    bool pullGrenadeState = false, grenadeThrownState = false, offhandThrowActive = false;
    bool cameraToggleState = false;  // a view toggle wants the weapon selected again
    float cameraToggleTime = 0.0f;
    float switchMove = 0.0f;  // vertical offset the weapon in hand eases toward (lowered while switching)

    // ---- operations
    // Switches to weapon `index` (lower, wait, raise); refused for a weapon not owned
    // (other than empty hands), one that cannot be cycled to outside a quick throw,
    // while the walker hides the weapon or while a grenade is drawn.
    void SelectWeapon(int index, bool isOffhandThrow = false, bool endOffhandThrow = false);
    void UpdateTotalWeapons();
    void DropWeapon(int weapon);
    void GiveAllWeaponsAndAmmo();

    // The weapon in hand for the player core, or null with empty hands.
    HeldWeapon* CurrentWeapon() const;
    // The WeaponBehavior of weapon `index`, or null.
    WeaponBehavior* Weapon(int index) const;
    int weaponCount() const { return static_cast<int>(weaponOrder.size()); }
    const std::vector<eng::Handle<WeaponBehavior>>& weaponBehaviors() const { return weaponBehaviors_; }

    static void Reflect(eng::TypeBuilder<PlayerWeapons>& t);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    eng::Routine SelectWeaponRoutine(int index, bool isOffhandThrow, bool endOffhandThrow);
    eng::Routine DisplayGrenadeSwitch();
    void HandleInput(float now);
    bool InputAllowed() const;
    void SelectGrenadeType(float now);
    void SelectNext();
    void SelectPrevious();
    bool Cyclable(int index) const;
    bool Owned(int index) const;
    bool Alive() const;
    bool WalkerRunsOrCrawls() const;
    eng::Animator* AnimatorOf(int index) const;
    void CameraTrigger(const char* name) const;

    std::vector<eng::Handle<WeaponBehavior>> weaponBehaviors_;  // per weaponOrder entry (null where none)
    std::vector<eng::Handle<eng::Animator>> animators_;         // the weapon animator of each entry
    std::vector<eng::Handle<WeaponBehavior>> grenades_;         // per grenadeOrder entry
    eng::Handle<WeaponBehavior> GrenadeWeaponBehaviorComponent;
    eng::Handle<CameraControl> cameraControl_;
    eng::Handle<eng::Transform> camera_;
    eng::Handle<eng::GameObject> player_;
    eng::Handle<InputControl> input_;
    eng::Handle<FPSRigidBodyWalker> walker_;
    eng::Handle<FPSPlayer> fpsPlayer_;
    eng::Handle<SmoothMouseLook> look_;
    eng::Handle<eng::Animator> cameraAnimator_;  // the main camera's, if it has one
    eng::Handle<eng::AudioSource> aSource;        // the player's source for the switch sound
    std::vector<eng::Handle<eng::AudioSource>> aSources;  // the holder's; the second pauses with the game
    int prevWepToGrenIndex = 0;
    bool sprintSwitching = false;
    float grenDisplayTime = -16.0f;
    bool dropWeapon = false;
    bool deadDropped = false;
    bool audioPaused = false;
    float switchOffset_ = 0.0f;  // the weapon in hand's current vertical offset
};
