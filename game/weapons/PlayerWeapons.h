#pragma once
// PlayerWeapons: the weapons the player carries, on the weapon holder under the camera.
// Slot 0 is empty hands. The next-weapon axis, the cycling presses and the number row
// of the input bridge switch between the slots that hold a weapon.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class HeldWeapon;
class InputControl;

class PlayerWeapons : public eng::Component {
public:
    PlayerWeapons() { SetPhases(eng::Phase::Update); }

    // Slot 0 (empty hands) first; an empty slot is a null entry.
    std::vector<eng::Handle<eng::GameObject>> weaponOrder;
    int currentWeapon = 0;

    // Switching and grenade state the weapon in hand reads and writes.
    bool switching = false;          // for a moment after each switch
    float sprintSwitchTime = -16.0f;  // the weapon entered or left its sprint pose
    int grenadeWeapon = -1;          // weapon number of the current grenade type
    bool displayingGrenade = false;
    bool pullGrenadeState = false, grenadeThrownState = false, offhandThrowActive = false;
    eng::Color waterMuzzleFlashColor{0.5f, 0.7f, 1.0f, 1.0f};

    // The weapon in hand, or null with empty hands.
    HeldWeapon* CurrentWeapon() const;
    void SelectWeapon(int slot);

    static void Reflect(eng::TypeBuilder<PlayerWeapons>& t);

protected:
    void Start() override;
    void Update() override;

private:
    int NextFilled(int from, int step) const;
    eng::Handle<InputControl> input_;
    bool wheelHeld_ = false;  // the next-weapon axis switches once per push
};
