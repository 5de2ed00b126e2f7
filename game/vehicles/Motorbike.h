#pragma once
// Motorbike: a police motorbike on one rigid body, its two wheels held up by ray-cast
// springs. A careful model where it shows and a steady one where a phone game needs it:
//
//   suspension  per wheel a ray straight down from the top of the spring's travel finds
//               the road; spring and damper push along the road's normal, through the
//               bike's centre line at the wheel's place fore and aft (so they pitch the bike
//               over bumps but never roll it over; after a crash they push at the tyres'
//               contact, and the unbalanced bike falls on its side)
//   tyres       the rear tyre drives, both brake (70 % front); each tyre holds the bike
//               sideways up to its grip (friction times its spring load); the front tyre's
//               steering angle sets the turn's curvature (wheelbase geometry), no tighter
//               than the grip holds, and the angle the bars allow narrows with speed as a
//               rider's would
//   lean        a rider balances a bike by steering; here a balance controller does it:
//               it leans the whole body into the turn by the angle that balances the turn
//               (tan lean = speed x yaw rate / g), and holds it upright at rest (the rider's
//               feet), so a parked or slow bike never tips over
//   engine      engine speed follows the rear wheel through the gear; torque from a curve
//               (full from low revs, falling to 75 % at the limiter); five gears, shifted
//               up above `upshiftRpm` and down below `downshiftRpm`, with no drive for the
//               moment of a shift; the limiter cuts the drive at `redlineRpm`, which makes
//               the top speed that of the limiter in fifth
//   wheelie     full throttle in first gear at low speed lifts the front wheel to
//               `wheelieAngle` and holds it while the throttle stays open
//   crash       a wall hit faster than `crashImpactSpeed` or a tilt past `crashTiltAngle`
//               ends the balance: the bike falls and lies, and a moment later the rider is
//               thrown clear and goes on on foot (the rig controller's switch)
//
// The rig controller mounts and dismounts it (`Mount`, `Dismount`): the rider's body rides
// along without colliding with the bike, and on getting off the bike leaves its `parked`
// stand-in where it stopped (standing, or lying after a crash). Controls come from the
// rider's InputControl only. Per step nothing is allocated and nothing is looked up.
#include <string_view>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
class Collider;
struct Collision;
}  // namespace eng
class InputControl;
class FPSRigidBodyWalker;

class Motorbike : public eng::Component {
public:
    // The bike being ridden (null on foot), for the HUD's read-out.
    static inline eng::Handle<Motorbike> ridden;

    // ---- build: the parts (paths in the bike's prefab)
    eng::Handle<eng::Transform> frontWheel, rearWheel;  // visual wheels, placed at the axles at full extension
    eng::Handle<eng::Transform> fork;                   // turns with the steering
    eng::Handle<eng::Transform> riderModel;             // the rider sitting on the bike
    eng::Handle<eng::Transform> riderTorso;             // leans further into turns, tucks at speed
    eng::Handle<eng::Transform> fpsPos;                 // where the rider steps off
    eng::Handle<eng::GameObject> parked;                // stand-in left in the street while on foot

    // ---- suspension and tyres
    float wheelRadius = 0.32f;
    float suspensionTravel = 0.18f;
    float springRate = 26000.0f;  // N/m per wheel
    float damperRate = 2600.0f;   // N s/m per wheel
    float grip = 1.1f;            // tyre friction coefficient
    float brakeForce = 2600.0f;   // N at full brake, both wheels
    float maxSteerAngle = 30.0f, highSpeedSteerAngle = 3.0f;  // degrees, at rest and at `steerFadeSpeed`
    float steerFadeSpeed = 25.0f;                              // m/s
    float steerRate = 4.0f;                                    // full lock per second
    float maxLean = 45.0f;
    // ---- engine and gears
    std::vector<float> gearRatios{3.0f, 2.1f, 1.6f, 1.3f, 1.1f};
    float finalDrive = 8.0f;
    float idleRpm = 1500.0f, redlineRpm = 10000.0f;
    float upshiftRpm = 9000.0f, downshiftRpm = 4200.0f;
    float peakTorque = 32.0f;   // N m at the crank
    float shiftTime = 0.2f;     // s without drive while a gear goes in
    float dragArea = 0.55f;     // drag coefficient times frontal area, m^2
    float rollingResistance = 0.015f;
    // ---- wheelie and crash
    float wheelieThrottle = 0.9f, wheelieMaxSpeed = 6.0f, wheelieAngle = 26.0f;
    float crashImpactSpeed = 9.0f;  // m/s into a wall
    float crashTiltAngle = 70.0f;   // degrees from upright
    float throwDelay = 0.6f;        // s from the crash to the rider's landing on foot

    // ---- state (read by the HUD, the camera and the tests)
    int gear = 1;                 // 1..gearRatios.size()
    float engineRpm = 1500.0f;
    float speed = 0.0f;           // m/s along the bike's heading (negative rolling back)
    float lean = 0.0f;            // degrees, positive to the right
    float steerAngle = 0.0f;      // degrees at the front wheel, positive to the right
    float odometer = 0.0f;        // m ridden since the last mount
    bool frontGrounded = false, rearGrounded = false;
    bool wheelie = false;
    bool crashed = false;
    // This step's controls, 0..1 (steer -1..1); set from the rider's input, or by a test.
    float throttle = 0.0f, brake = 0.0f, steer = 0.0f;
    bool readRiderInput = true;

    Motorbike() { SetPhases(eng::Phase::FixedUpdate | eng::Phase::Update); }

    // The rider gets on (after the bike is switched on where the rider stood) or off
    // (before it is switched off; the stand-in takes its place). Only between the two does
    // the bike take part in the physics; a test rides it with no rider.
    void Mount(eng::GameObject* rider);
    void Dismount();
    // Before getting off: `fpsPos` moves to the side with room for the rider (its own side
    // first), so a bike stopped along a wall does not put the rider into it.
    void PrepareStepOff();
    // The crash as the bike sees it (a test may crash it directly); the cause goes to the log.
    void Crash(std::string_view cause = {});

    float speedKmh() const { return speed * 3.6f; }
    // Road speed at the limiter in top gear.
    float TopSpeed() const;
    // Engine speed at a road speed in a gear (at least idle).
    float RpmAt(float roadSpeed, int inGear) const;
    // Crank torque at an engine speed.
    float TorqueAt(float rpm) const;

    void OnCollisionEnter(const eng::Collision& collision) override;
    static void Reflect(eng::TypeBuilder<Motorbike>& t);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    struct Wheel {
        eng::Vector3 restLocal{};  // axle at full extension, in the bike's space
        float compression = 0.0f;  // m, 0 at full extension
        float load = 0.0f;         // N pushed by the spring this step
        bool grounded = false;
        eng::Vector3 normal{0, 1, 0};
        float spin = 0.0f;         // degrees, for the visual wheel
    };
    void ReadControls(float dt);
    void Suspend(Wheel& w);
    void Drive(float dt);
    void Balance(float dt);
    void Shift(float dt);
    void CheckTilt();
    void PlaceOnGround();
    void SetInWorld(bool on);
    void ThrowRider();
    eng::Vector3 StepOffSpot(float firstSide, float distance, bool& found) const;
    void LeaveStandIn();
    void ReleaseRider();
    eng::Vector3 CentreLinePoint(eng::Vector3 worldPoint) const;

    eng::Handle<eng::Rigidbody> body_;
    std::vector<eng::Handle<eng::Collider>> colliders_;  // the bike's own, found once
    eng::Handle<eng::GameObject> rider_;
    eng::Handle<InputControl> riderInput_;
    eng::Handle<FPSRigidBodyWalker> riderWalker_;
    eng::Handle<eng::Rigidbody> riderBody_;
    eng::Handle<eng::Collider> riderCollider_;
    eng::Vector3 fpsPosRest_{};
    Wheel front_, rear_;
    eng::Vector3 pos_{};           // the body's pose this step
    eng::Quaternion rot_ = eng::Quaternion::identity();
    float shiftTimer_ = 0.0f;
    float wheelBase_ = 1.4f;
};
