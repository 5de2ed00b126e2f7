/*
 * Switches the carried weapons by activating one slot's object and deactivating the previous one.
 * Update turns input into a slot number, NextFilled finds the neighbour when cycling, and
 * SelectWeapon makes the change. currentWeapon is the shared state that CurrentWeapon reads to
 * find the HeldWeapon component.
 */
#include "game/weapons/PlayerWeapons.h"

#include "engine/content/FieldCodecs.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/weapons/HeldWeapon.h"

using namespace eng;

void PlayerWeapons::Start() {
    // Input sits on the player object, reached through the main camera. If it isn't found, Update
    // does nothing.
    if (CameraControl* cam = CameraControl::Main(); cam && cam->playerObj)
        input_ = cam->playerObj->GetComponent<InputControl>();
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (weaponOrder[i]) weaponOrder[i]->SetActive(static_cast<int>(i) == currentWeapon);
}

HeldWeapon* PlayerWeapons::CurrentWeapon() const {
    // Slot 0 counts as empty hands even if an object is stored there.
    if (currentWeapon <= 0 || currentWeapon >= static_cast<int>(weaponOrder.size())) return nullptr;
    GameObject* w = weaponOrder[currentWeapon].get();
    if (!w) return nullptr;
    for (const auto& c : w->components())
        if (auto* h = dynamic_cast<HeldWeapon*>(c.get())) return h;
    return nullptr;
}

int PlayerWeapons::NextFilled(int from, int step) const {
    int n = static_cast<int>(weaponOrder.size());
    for (int i = 1; i <= n; ++i) {
        // The second remainder keeps the index positive when stepping back: with four slots, from
        // 0 by -1 gives -1, then 3. Null slots are passed over, and the last try is the starting
        // slot itself.
        int s = ((from + step * i) % n + n) % n;
        if (weaponOrder[s]) return s;
    }
    return from;
}

void PlayerWeapons::SelectWeapon(int slot) {
    // Empty slots and the current slot are ignored, so a repeated press does not switch the weapon
    // off and on.
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size()) || !weaponOrder[slot] || slot == currentWeapon) return;
    if (weaponOrder[currentWeapon]) weaponOrder[currentWeapon]->SetActive(false);
    currentWeapon = slot;
    weaponOrder[slot]->SetActive(true);
}

void PlayerWeapons::Update() {
    if (!input_ || weaponOrder.empty()) return;
    const InputControl& in = *input_;
    bool wheelNext = in.mouseWheel > 0.0f;
    if ((wheelNext && !wheelHeld_) || in.selectNextPress) SelectWeapon(NextFilled(currentWeapon, 1));
    else if (in.mouseWheel < 0.0f || in.selectPrevPress) SelectWeapon(NextFilled(currentWeapon, -1));
    // Stored after the test, so a wheel value that stays positive switches only on its first
    // frame.
    wheelHeld_ = wheelNext;
    // The number row: 1..9 pick slots 1..9, 0 picks the tenth.
    const bool slots[] = {in.selectWeap1Press, in.selectWeap2Press, in.selectWeap3Press, in.selectWeap4Press,
                          in.selectWeap5Press, in.selectWeap6Press, in.selectWeap7Press, in.selectWeap8Press,
                          in.selectWeap9Press, in.selectWeap0Press};
    // Runs after the cycling input, so a number key for a filled slot wins in the same frame.
    // Index 0 is key 1 and slot 1; index 9 is key 0 and slot 10.
    for (int i = 0; i < 10; ++i)
        if (slots[i]) SelectWeapon(i + 1);
}

void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& t) {
    t.Field("weaponOrder", &PlayerWeapons::weaponOrder).Field("currentWeapon", &PlayerWeapons::currentWeapon);
}
