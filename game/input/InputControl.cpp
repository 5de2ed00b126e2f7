/*
 * Samples the named buttons, axes and on-screen stick once a frame into plain fields that player
 * components read, so those components depend on this update having run. Stick values pass through
 * a dead zone, and look values first through a response curve, before they are added to the button
 * and mouse values. While the player is missing or restarting, sampling stops and only the fire
 * hold is cleared. A HUD message can also drive the mouse wheel axis for a short time, and that
 * value comes back in through the same sampling.
 */
#include "game/input/InputControl.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/JoystickRegistry.h"
#include "engine/input/VirtualInput.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/weapons/PlayerWeapons.h"

using namespace eng;

namespace {
// PickGun writes this axis and Update reads it back, so both must use the same name.
constexpr const char* kWheelAxis = "Mouse Scroll Wheel";
constexpr float kTriggerPull = 0.1f;
// The on-screen move stick's name in the joystick registry.
constexpr const char* kMoveStick = "Joystick Move";
}  // namespace

float InputControl::AccelerateInput(float input, float smoothDeltaTime) {
    // A signed square (x·|x|) scaled to one frame's step at 60 frames per second.
    return input * 0.125f * (std::fabs(input) * 8.0f) * smoothDeltaTime * 60.0f;
}

// Lengths from d to 1 are stretched to 0 to 1, so output grows from zero at the edge instead of
// jumping, and direction is kept. With d = 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
// Inputs longer than 1 give results longer than 1. d must stay below 1, or the divisor reaches
// zero.
Vector2 InputControl::RadialDeadZone(Vector2 v, float d) {
    float m = v.magnitude();
    // The second test matters when d is 0: a centred stick would otherwise divide zero by zero.
    if (m < d || m <= 0.0f) return {};
    return v / m * ((m - d) / (1.0f - d));
}

// The state flags remember that a direction was already down, so a press is raised on the first
// call on that side and lowered on the next call there. Axis values 0, 1, 1, 0, 1 give posPress
// false, true, false, false, true. Returning to exactly zero clears all six flags.
void InputControl::PadRule(float axis, bool& negHold, bool& posHold, bool& negPress, bool& posPress, bool& negState,
                           bool& posState) {
    if (axis > 0) {
        negHold = false;
        posHold = true;
        negState = false;
        if (!posState) {
            posPress = true;
            posState = true;
        } else {
            posPress = false;
        }
    } else if (axis < 0) {
        posHold = false;
        negHold = true;
        posState = false;
        if (!negState) {
            negPress = true;
            negState = true;
        } else {
            negPress = false;
        }
    } else {
        negHold = posHold = negPress = posPress = negState = posState = false;
    }
}

// If no player is found here, Update leaves early every frame and the fields keep their defaults.
void InputControl::Start() { FPSPlayerComponent = GetComponent<FPSPlayer>(); }

void InputControl::Update() {
    // While the level restarts the player may not shoot; everything else stays as last sampled.
    if (!FPSPlayerComponent || FPSPlayerComponent->restarting) {
        fireHold = false;
        return;
    }
    leftHold = Input::GetButton("Left");
    rightHold = Input::GetButton("Right");
    forwardHold = Input::GetButton("Forward");
    backHold = Input::GetButton("Back");
    // Opposite keys held together cancel to zero.
    moveXButton = leftHold == rightHold ? 0.0f : (leftHold ? -1.0f : 1.0f);
    moveYButton = forwardHold == backHold ? 0.0f : (forwardHold ? 1.0f : -1.0f);

    // Both stick sources are summed before the dead zone, so it judges their combined deflection.
    Vector2 stick = JoystickRegistry::Get(kMoveStick) +
                    Vector2{Input::GetAxis("Joystick Move X"), Input::GetAxis("Joystick Move Y")};
    moveInput = RadialDeadZone(stick, deadzone);
    float sdt = Time::smoothDeltaTime();
    Vector2 look{AccelerateInput(Input::GetAxis("Joystick Look X"), sdt),
                 AccelerateInput(Input::GetAxis("Joystick Look Y"), sdt)};
    // The dead zone acts on the curved value: at 60 frames per second a deflection of 0.4 becomes
    // 0.16 and is dropped at the default 0.2, while 0.5 becomes 0.25 and passes.
    lookInput = RadialDeadZone(look, deadzone);

    // A held key plus the stick could reach 2. Each axis is limited separately, so a full diagonal
    // is still (1, 1), longer than 1.
    moveX = Mathf::Clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = Mathf::Clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    lookX = Input::GetAxisRaw("Mouse X") + lookInput.x;
    lookY = Input::GetAxisRaw("Mouse Y") + lookInput.y;

    // A trigger counts as held only above the threshold, not at it. The matching press flags below
    // read the named buttons alone.
    fireHold = Input::GetAxisRaw("Xbox R Trigger") > kTriggerPull || Input::GetButton("Fire");
    zoomHold = Input::GetAxisRaw("Xbox L Trigger") > kTriggerPull || Input::GetButton("Zoom");
    // The negative direction goes first: left for X, down for Y.
    PadRule(Input::GetAxisRaw("Xbox Dpad X"), xboxDpadLeftHold, xboxDpadRightHold, xboxDpadLeftPress,
            xboxDpadRightPress, xbdpLstate, xbdpRstate);
    PadRule(Input::GetAxisRaw("Xbox Dpad Y"), xboxDpadDownHold, xboxDpadUpHold, xboxDpadDownPress, xboxDpadUpPress,
            xbdpDstate, xbdpUstate);
    mouseWheel = Input::GetAxis(kWheelAxis);

    firePress = Input::GetButtonDown("Fire");
    zoomPress = Input::GetButtonDown("Zoom");
    reloadPress = Input::GetButtonDown("Reload");
    fireModePress = Input::GetButtonDown("Fire Mode");
    jumpHold = Input::GetButton("Jump");
    jumpPress = Input::GetButtonDown("Jump");
    crouchHold = Input::GetButton("Crouch");
    proneHold = Input::GetButton("Prone");
    sprintHold = Input::GetButton("Sprint");
    leanLeftHold = Input::GetButton("Lean Left");
    leanRightHold = Input::GetButton("Lean Right");
    useHold = Input::GetButton("Use");
    usePress = Input::GetButtonDown("Use");
    usePressUp = Input::GetButtonUp("Use");
    toggleCameraHold = Input::GetButton("Toggle Camera");
    toggleCameraDown = Input::GetButtonDown("Toggle Camera");
    grenadeHold = Input::GetButton("Throw Grenade");
    meleePress = Input::GetButtonDown("Melee Attack");
    flashlightPress = Input::GetButtonDown("Toggle Flashlight");
    holsterPress = Input::GetButtonDown("Holster Weapon");
    dropPress = Input::GetButtonDown("Drop Weapon");
    bulletTimePress = Input::GetButtonDown("Bullet Time");
    deadzonePress = Input::GetButtonDown("Toggle Deadzone Aiming");
    helpPress = Input::GetButtonDown("Help");
    pausePress = Input::GetButtonDown("Pause");
    selectNextPress = Input::GetButtonDown("Select Next Weapon");
    selectPrevPress = Input::GetButtonDown("Select Previous Weapon");
    selectGrenPress = Input::GetButtonDown("Select Next Grenade");
    selectWeap1Press = Input::GetButtonDown("Select Weapon 1");
    selectWeap2Press = Input::GetButtonDown("Select Weapon 2");
    selectWeap3Press = Input::GetButtonDown("Select Weapon 3");
    selectWeap4Press = Input::GetButtonDown("Select Weapon 4");
    selectWeap5Press = Input::GetButtonDown("Select Weapon 5");
    selectWeap6Press = Input::GetButtonDown("Select Weapon 6");
    selectWeap7Press = Input::GetButtonDown("Select Weapon 7");
    selectWeap8Press = Input::GetButtonDown("Select Weapon 8");
    selectWeap9Press = Input::GetButtonDown("Select Weapon 9");
    selectWeap0Press = Input::GetButtonDown("Select Weapon 0");
    throttleHold = Input::GetButton("Throttle");
    brakeHold = Input::GetButton("Brake");
    steerLeftHold = Input::GetButton("Steer Left");
    steerRightHold = Input::GetButton("Steer Right");
    switchRigPress = Input::GetButtonDown("Switch Rig");
}

// Does nothing without a main camera, its weapon object and the weapons component, or when the
// current weapon is not 0. Otherwise it holds the wheel axis at 1 until stopWeapon releases it.
void InputControl::PickGun() {
    CameraControl* cam = CameraControl::Main();
    PlayerWeapons* weapons = cam && cam->weaponObj ? cam->weaponObj->GetComponent<PlayerWeapons>() : nullptr;
    if (!weapons || weapons->currentWeapon != 0) return;
    VirtualInput::SetAxis(kWheelAxis, 1.0f);
    StartCoroutine(stopWeapon());
}

// The delay leaves the axis up long enough for Update to sample it. Without the reset the wheel
// would go on asking for the next weapon.
Routine InputControl::stopWeapon() {
    co_await WaitForSeconds{0.3f};
    Log::Line("here stop weapon");
    VirtualInput::SetAxis(kWheelAxis, 0.0f);
}

// True means the message was recognised, even when PickGun found nothing to do.
bool InputControl::OnMessage(std::string_view message, const std::any&) {
    if (message != "PickGun") return false;
    PickGun();
    return true;
}

// Only the dead zone is exposed to content; the sampled fields are runtime state.
void InputControl::Reflect(TypeBuilder<InputControl>& t) { t.Field("deadzone", &InputControl::deadzone); }
