#pragma once
// InputControl: the one place the first-person player reads its controls. Once a frame
// it samples the on-screen controls (virtual buttons and axes), the on-screen sticks
// (joystick registry) and an attached keyboard, mouse or gamepad under fixed names and
// keeps the result in plain fields; every player component reads only these fields.
//
// Every name is read through the engine's named inputs, which fold the on-screen
// controls and the device bindings together, so the keyboard and the touch controls
// write the same names (DeviceInput.cpp holds the desktop bindings).
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class FPSPlayer;

class InputControl : public eng::Component {
public:
    InputControl() { SetPhases(eng::Phase::Update); }

    bool fireHold = false, firePress = false, reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false, sprintHold = false;
    bool zoomHold = false, zoomPress = false;
    bool leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false;
    bool grenadeHold = false;
    bool deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false, dropPress = false,
         bulletTimePress = false;
    // Declared for consumers; nothing here writes them.
    bool moveHold = false, movePress = false, throwHold = false, menuPress = false;
    bool helpPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
         selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
         selectWeap9Press = false, selectWeap0Press = false;
    float mouseWheel = 0.0f;  // > 0 asks for the next weapon
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0.0f, moveYButton = 0.0f;
    // The motorbike's controls (its on-screen pedals and bars, the move keys, the triggers);
    // the bike adds the move stick for steering and throttle.
    bool throttleHold = false, brakeHold = false, steerLeftHold = false, steerRightHold = false;
    bool switchRigPress = false;  // mount or get off (the HUD's switch button does the same)
    float deadzone = 0.2f;  // radial dead zone of the sticks
    float moveX = 0.0f, moveY = 0.0f;  // each in [-1, 1]: strafe, forward
    float lookX = 0.0f, lookY = 0.0f;
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;

    // Bound to a HUD button: with empty hands, asks the inventory for the next weapon.
    void PickGun();

    // The stick response curve and dead zone, exposed for the table tests.
    static float AccelerateInput(float input, float smoothDeltaTime);
    static eng::Vector2 RadialDeadZone(eng::Vector2 v, float deadzone);

    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<InputControl>& t);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine stopWeapon();
    // Held / pressed flags of one pad direction pair from one axis (see the rule in Update).
    static void PadRule(float axis, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negState,
                        bool& posState);

    eng::Handle<FPSPlayer> FPSPlayerComponent;
    eng::Vector2 moveInput{}, lookInput{};
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
};
