#pragma once
// PlayerWeapons: the weapons the player carries, on the weapon holder under the camera.
// Slot 0 is empty hands. The next-weapon axis, the cycling presses and the number row
// of the input bridge switch between the slots that hold a weapon.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class HeldWeapon;
class InputControl;

class PlayerWeapons : public eng::Component {
public:
    PlayerWeapons() { SetPhases(eng::Phase::Update); }

    // Slot 0 (empty hands) first; an empty slot is a null entry.
    std::vector<eng::Handle<eng::GameObject>> weaponOrder;
    int currentWeapon = 0;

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
