#pragma once
// The bot's hands: the one place it touches the player, and only through the named
// controls a person's stick, look drag and buttons write (the input bridge reads them
// like any other control). Everything it holds is let go in Release.
#include "engine/core/Math.h"

class BotControls {
public:
    // Move stick: x strafes, y walks forward; each in -1..1.
    void Move(eng::Vector2 axes);
    // Look drag of this frame (the look axes' units: degrees over the look sensitivity).
    void Look(eng::Vector2 axes);
    // Holds or lets go of the fire button; the press and the release each reach one frame.
    void Fire(bool hold);
    // Presses reload, jump or the next weapon for one frame.
    void Reload();
    void Jump();
    void NextWeapon();
    // Starts the bot's frame: lets go of last frame's one-frame presses.
    void NextFrame();
    // Stick centred, no look motion, every button up.
    void Release();

    bool firing() const { return fireHeld_; }

private:
    bool fireHeld_ = false;
    bool reloadHeld_ = false;
    bool jumpHeld_ = false;
    bool nextWeaponHeld_ = false;
};
