/*
 * Writes the bot's stick, look and button state into VirtualInput under fixed control names. The
 * held flags mirror what was last sent, so a button event goes out only on a change. NextFrame has
 * to run before the frame's own presses, or it would let them go in the frame that made them.
 */
#include "game/bot/BotControls.h"

#include "engine/input/VirtualInput.h"

using eng::VirtualInput;

namespace {
constexpr const char* kMoveX = "Joystick Move X";
constexpr const char* kMoveY = "Joystick Move Y";
constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";
constexpr const char* kFire = "Fire";
constexpr const char* kReload = "Reload";
constexpr const char* kJump = "Jump";
constexpr const char* kNextWeapon = "Select Next Weapon";

void Press(const char* name, bool& held) {
    // Asking again before NextFrame sends nothing, so repeated calls stay one press.
    if (held) return;
    VirtualInput::SetButtonDown(name);
    held = true;
}
void LetGo(const char* name, bool& held) {
    if (!held) return;
    VirtualInput::SetButtonUp(name);
    held = false;
}
}  // namespace

void BotControls::Move(eng::Vector2 axes) {
    VirtualInput::SetAxis(kMoveX, eng::Mathf::Clamp(axes.x, -1.0f, 1.0f));
    VirtualInput::SetAxis(kMoveY, eng::Mathf::Clamp(axes.y, -1.0f, 1.0f));
}

void BotControls::Look(eng::Vector2 axes) {
    // Look values are not clamped as the stick is, since they are degrees over sensitivity: 5.4
    // degrees at a sensitivity of 4 is 1.35.
    VirtualInput::SetAxis(kLookX, axes.x);
    VirtualInput::SetAxis(kLookY, axes.y);
}

void BotControls::Fire(bool hold) {
    if (hold == fireHeld_) return;
    fireHeld_ = hold;
    if (hold) VirtualInput::SetButtonDown(kFire);
    else VirtualInput::SetButtonUp(kFire);
}

void BotControls::Reload() { Press(kReload, reloadHeld_); }
void BotControls::Jump() { Press(kJump, jumpHeld_); }
void BotControls::NextWeapon() { Press(kNextWeapon, nextWeaponHeld_); }

void BotControls::NextFrame() {
    LetGo(kReload, reloadHeld_);
    LetGo(kJump, jumpHeld_);
    LetGo(kNextWeapon, nextWeaponHeld_);
}

void BotControls::Release() {
    Move({});
    Look({});
    Fire(false);
    NextFrame();
}
