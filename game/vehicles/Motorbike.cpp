#include "game/vehicles/Motorbike.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/input/InputControl.h"
#include "game/mission/PlayerController.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

namespace {
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.2f;
constexpr float kDriveEfficiency = 0.9f;
constexpr float kFrontBrakeShare = 0.7f;
// The balance controller, per second squared and per second: a quick, nearly critically
// damped return to the wanted lean (and to the wheelie's angle).
constexpr float kRollStiffness = 90.0f, kRollDamping = 18.0f;
constexpr float kPitchStiffness = 60.0f, kPitchDamping = 14.0f;
// How much of the gap to the wanted yaw rate the tyres close per second.
constexpr float kYawFollow = 12.0f;
constexpr float kWallNormalY = 0.7f;  // contacts with a flatter normal are walls, not the road
constexpr float kRiderHalfHeight = 1.0f, kRiderRadius = 0.4f;
constexpr float kThrowDistance = 1.4f;
// The road under the tyres: everything but the ignore-raycast layer, the motorbikes' own
// layer, the player's layers and water.
constexpr int kBikeLayer = 9;
constexpr int kRoadMask = ~((1 << 2) | (1 << kBikeLayer) | (1 << 11) | (1 << 18) | (1 << 20));

float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }
float Rad(float degrees) { return degrees * Mathf::Deg2Rad; }
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v.normalized();
}
}  // namespace

void Motorbike::Reflect(TypeBuilder<Motorbike>& t) {
    t.Field("frontWheel", &Motorbike::frontWheel)
        .Field("rearWheel", &Motorbike::rearWheel)
        .Field("fork", &Motorbike::fork)
        .Field("riderModel", &Motorbike::riderModel)
        .Field("riderTorso", &Motorbike::riderTorso)
        .Field("fpsPos", &Motorbike::fpsPos)
        .Field("parked", &Motorbike::parked)
        .Field("wheelRadius", &Motorbike::wheelRadius)
        .Field("suspensionTravel", &Motorbike::suspensionTravel)
        .Field("springRate", &Motorbike::springRate)
        .Field("damperRate", &Motorbike::damperRate)
        .Field("grip", &Motorbike::grip)
        .Field("brakeForce", &Motorbike::brakeForce)
        .Field("maxSteerAngle", &Motorbike::maxSteerAngle)
        .Field("highSpeedSteerAngle", &Motorbike::highSpeedSteerAngle)
        .Field("steerFadeSpeed", &Motorbike::steerFadeSpeed)
        .Field("steerRate", &Motorbike::steerRate)
        .Field("maxLean", &Motorbike::maxLean)
        .Field("gearRatios", &Motorbike::gearRatios)
        .Field("finalDrive", &Motorbike::finalDrive)
        .Field("idleRpm", &Motorbike::idleRpm)
        .Field("redlineRpm", &Motorbike::redlineRpm)
        .Field("upshiftRpm", &Motorbike::upshiftRpm)
        .Field("downshiftRpm", &Motorbike::downshiftRpm)
        .Field("peakTorque", &Motorbike::peakTorque)
        .Field("shiftTime", &Motorbike::shiftTime)
        .Field("dragArea", &Motorbike::dragArea)
        .Field("rollingResistance", &Motorbike::rollingResistance)
        .Field("wheelieThrottle", &Motorbike::wheelieThrottle)
        .Field("wheelieMaxSpeed", &Motorbike::wheelieMaxSpeed)
        .Field("wheelieAngle", &Motorbike::wheelieAngle)
        .Field("crashImpactSpeed", &Motorbike::crashImpactSpeed)
        .Field("crashTiltAngle", &Motorbike::crashTiltAngle)
        .Field("throwDelay", &Motorbike::throwDelay)
        .Field("gear", &Motorbike::gear)
        .Field("engineRpm", &Motorbike::engineRpm)
        .Field("speed", &Motorbike::speed)
        .Field("lean", &Motorbike::lean)
        .Field("odometer", &Motorbike::odometer)
        .Field("wheelie", &Motorbike::wheelie)
        .Field("crashed", &Motorbike::crashed)
        .Field("readRiderInput", &Motorbike::readRiderInput);
}

// ---- set-up ---------------------------------------------------------------------------------

void Motorbike::Awake() {
    body_ = GetComponent<Rigidbody>();
    if (!body_) Log::Line("Motorbike " + gameObject()->name + ": no Rigidbody; it will not move");
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) colliders_.emplace_back(c);
    Transform* t = transform();
    if (frontWheel) front_.restLocal = t->InverseTransformPoint(frontWheel->position());
    if (rearWheel) rear_.restLocal = t->InverseTransformPoint(rearWheel->position());
    wheelBase_ = std::max(0.5f, std::fabs(front_.restLocal.z - rear_.restLocal.z));
    if (fpsPos) fpsPosRest_ = fpsPos->localPosition();
    gear = 1;
    engineRpm = idleRpm;
    SetInWorld(false);
}

void Motorbike::SetInWorld(bool on) {
    // Between rides the stand-in stands for the bike; the bike itself touches nothing, so a
    // rig switched on where the rider stands pushes nobody away.
    for (const auto& c : colliders_)
        if (c) c->SetEnabled(on);
    if (body_) body_->SetIsKinematic(!on);
}

void Motorbike::OnDisable() {
    // Switched off without a dismount (the scene ends): let the rider go all the same.
    ReleaseRider();
    if (ridden.get() == this) ridden = {};
}

void Motorbike::OnDestroy() {
    if (ridden.get() == this) ridden = {};
}

// ---- the numbers ----------------------------------------------------------------------------

float Motorbike::RpmAt(float roadSpeed, int inGear) const {
    if (gearRatios.empty()) return idleRpm;
    int g = std::clamp(inGear, 1, static_cast<int>(gearRatios.size()));
    float wheelRpm = std::fabs(roadSpeed) / (2.0f * Mathf::PI * wheelRadius) * 60.0f;
    return std::max(idleRpm, wheelRpm * gearRatios[static_cast<size_t>(g - 1)] * finalDrive);
}

float Motorbike::TorqueAt(float rpm) const {
    // Full torque up to 70 % of the limiter, then a straight fall to 75 % at it.
    float knee = 0.7f * redlineRpm;
    if (rpm <= knee) return peakTorque;
    float t = std::clamp((rpm - knee) / (redlineRpm - knee), 0.0f, 1.0f);
    return peakTorque * (1.0f - 0.25f * t);
}

float Motorbike::TopSpeed() const {
    if (gearRatios.empty()) return 0.0f;
    return redlineRpm / 60.0f * 2.0f * Mathf::PI * wheelRadius / (gearRatios.back() * finalDrive);
}

// ---- per physics step -----------------------------------------------------------------------

void Motorbike::FixedUpdate() {
    if (!body_ || body_->isKinematic()) return;
    float dt = Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    // The body's own pose: with interpolation on, the transform shows one a step behind.
    pos_ = body_->position();
    rot_ = body_->rotation();
    ReadControls(dt);
    Suspend(front_);
    Suspend(rear_);
    frontGrounded = front_.grounded;
    rearGrounded = rear_.grounded;
    speed = Vector3::Dot(body_->velocity(), rot_ * Vector3::forward());
    if (crashed) {
        engineRpm = idleRpm;
        return;
    }
    odometer += std::fabs(speed) * dt;
    Shift(dt);
    Drive(dt);
    Balance(dt);
    CheckTilt();
}

void Motorbike::ReadControls(float dt) {
    if (readRiderInput) {
        InputControl* in = riderInput_.get();
        throttle = in ? std::clamp(std::max(in->throttleHold ? 1.0f : 0.0f, in->moveY), 0.0f, 1.0f) : 0.0f;
        brake = in ? std::clamp(std::max(in->brakeHold ? 1.0f : 0.0f, -in->moveY), 0.0f, 1.0f) : 0.0f;
        float bars = in ? (in->steerRightHold ? 1.0f : 0.0f) - (in->steerLeftHold ? 1.0f : 0.0f) + in->moveX : 0.0f;
        // The bars turn at a rider's pace, not in one step.
        steer = Mathf::MoveTowards(steer, std::clamp(bars, -1.0f, 1.0f), steerRate * dt);
    }
    if (crashed) throttle = brake = 0.0f;
    float fade = std::clamp(std::fabs(speed) / steerFadeSpeed, 0.0f, 1.0f);
    steerAngle = steer * Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, fade);
}

Vector3 Motorbike::CentreLinePoint(Vector3 worldPoint) const {
    Vector3 c = body_->worldCenterOfMass();
    Vector3 f = Flat(rot_ * Vector3::forward());
    return c + f * Vector3::Dot(worldPoint - c, f);
}

void Motorbike::Suspend(Wheel& w) {
    float reach = suspensionTravel + wheelRadius;
    Vector3 top = pos_ + rot_ * (w.restLocal + Vector3::up() * suspensionTravel);
    RaycastHit hit;
    if (!Physics::Raycast(top, Vector3::down(), hit, reach, kRoadMask, QueryTriggerInteraction::Ignore)) {
        w.grounded = false;
        w.load = 0.0f;
        w.compression = 0.0f;  // the wheel hangs at full extension
        return;
    }
    float compression = reach - hit.distance;
    // The damper works on how fast the bike closes on the road there (not on the change in
    // compression since the last step, which spikes on every landing).
    float rate = -Vector3::Dot(body_->GetPointVelocity(top), hit.normal);
    w.compression = compression;
    w.grounded = true;
    w.normal = hit.normal;
    w.load = std::max(0.0f, springRate * compression + damperRate * rate);
    Vector3 force = hit.normal * w.load;
    if (crashed) body_->AddForceAtPosition(force, hit.point);  // unbalanced: it falls over
    else if (wheelie && &w == &rear_) body_->AddForce(force);  // balanced on the rear wheel
    else body_->AddForceAtPosition(force, CentreLinePoint(top));
}

void Motorbike::Shift(float dt) {
    if (gearRatios.empty()) return;
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ -= dt;
        return;
    }
    int top = static_cast<int>(gearRatios.size());
    gear = std::clamp(gear, 1, top);
    float rpm = RpmAt(speed, gear);
    if (rpm > upshiftRpm && gear < top) {
        ++gear;
        shiftTimer_ = shiftTime;
    } else if (rpm < downshiftRpm && gear > 1) {
        --gear;
        shiftTimer_ = shiftTime * 0.5f;
    }
}

void Motorbike::Drive(float dt) {
    engineRpm = RpmAt(speed, gear);
    if (!frontGrounded && !rearGrounded) return;
    const Wheel& ground = rearGrounded ? rear_ : front_;
    Vector3 fwd = Vector3::ProjectOnPlane(rot_ * Vector3::forward(), ground.normal).normalized();
    Vector3 right = Vector3::Cross(ground.normal, fwd);
    Vector3 v = body_->velocity();
    float m = body_->mass();
    float vf = Vector3::Dot(v, fwd), vl = Vector3::Dot(v, right);
    float stopAll = m * std::fabs(vf) / dt;  // more than this would push it backwards

    Vector3 force{};
    if (rearGrounded && shiftTimer_ <= 0.0f && engineRpm < redlineRpm && throttle > 0.0f && !gearRatios.empty()) {
        float ratio = gearRatios[static_cast<size_t>(gear - 1)] * finalDrive;
        force += fwd * (throttle * TorqueAt(engineRpm) * ratio / wheelRadius * kDriveEfficiency);
    }
    float share = (frontGrounded ? kFrontBrakeShare : 0.0f) + (rearGrounded ? 1.0f - kFrontBrakeShare : 0.0f);
    float resist = brake * brakeForce * share + rollingResistance * (front_.load + rear_.load);
    force -= fwd * (Sign(vf) * std::min(resist, stopAll));
    force -= v * (0.5f * kAirDensity * dragArea * v.magnitude());
    // Sideways the tyres hold up to their grip; all through the centre of mass, since the
    // lean is the balance controller's.
    float holdMax = grip * (front_.load + rear_.load);
    force += right * std::clamp(-m * vl / dt, -holdMax, holdMax);
    body_->AddForce(force);
}

void Motorbike::Balance(float dt) {
    Vector3 up = Vector3::up();
    Vector3 fwd = rot_ * Vector3::forward(), rightAxis = rot_ * Vector3::right(), bikeUp = rot_ * Vector3::up();
    Vector3 fwdFlat = Flat(fwd);
    Vector3 rightFlat = Vector3::Cross(up, fwdFlat);
    Vector3 w = body_->angularVelocity();

    // Yaw: the steered front tyre sets the curvature of the path.
    float yawWanted = 0.0f;
    if (frontGrounded) {
        yawWanted = speed * std::tan(Rad(steerAngle)) / wheelBase_;
        // No tighter than the tyres can hold: speed x yaw rate is the sideways acceleration.
        float yawMax = grip * kGravity / std::max(std::fabs(speed), 0.5f);
        yawWanted = std::clamp(yawWanted, -yawMax, yawMax);
        float yaw = Vector3::Dot(w, up);
        body_->AddTorque(up * ((yawWanted - yaw) * std::min(1.0f, kYawFollow * dt)), ForceMode::VelocityChange);
    }

    // Roll: lean into the turn by the balancing angle; upright at rest.
    float leanNow = std::atan2(Vector3::Dot(bikeUp, rightFlat), Vector3::Dot(bikeUp, up));
    float leanWanted = 0.0f;
    if (frontGrounded || rearGrounded)
        leanWanted = std::clamp(std::atan(speed * yawWanted / kGravity), -Rad(maxLean), Rad(maxLean));
    float rollRate = Vector3::Dot(w, fwd * -1.0f);  // positive while leaning further right
    float roll = kRollStiffness * (leanWanted - leanNow) - kRollDamping * rollRate;
    body_->AddTorque(fwd * -roll, ForceMode::Acceleration);
    lean = leanNow * Mathf::Rad2Deg;

    // Pitch: a wheelie starts on a strong throttle in first at low speed, and lasts while
    // the throttle stays open and the bike is not much faster.
    float pitch = std::asin(std::clamp(Vector3::Dot(fwd, up), -1.0f, 1.0f));
    bool start = throttle >= wheelieThrottle && brake <= 0.0f && gear == 1 && rearGrounded &&
                 std::fabs(speed) < wheelieMaxSpeed;
    bool keep = wheelie && throttle >= wheelieThrottle && brake <= 0.0f && rearGrounded &&
                std::fabs(speed) < 2.0f * wheelieMaxSpeed;
    wheelie = start || keep;
    if (wheelie) {
        float pitchRate = Vector3::Dot(w, rightAxis * -1.0f);  // positive while the nose rises
        float lift = kPitchStiffness * (Rad(wheelieAngle) - pitch) - kPitchDamping * pitchRate;
        body_->AddTorque(rightAxis * -lift, ForceMode::Acceleration);
    }
}

void Motorbike::CheckTilt() {
    if (Vector3::Dot(rot_ * Vector3::up(), Vector3::up()) < std::cos(Rad(crashTiltAngle))) Crash("turned over");
}

void Motorbike::OnCollisionEnter(const Collision& collision) {
    if (crashed || !body_ || body_->isKinematic()) return;
    for (const ContactPoint& c : collision.contacts) {
        if (std::fabs(c.normal.y) >= kWallNormalY) continue;  // the road, a kerb top, a ramp
        float impact = std::fabs(Vector3::Dot(collision.relativeVelocity, c.normal));
        if (impact >= crashImpactSpeed) {
            char cause[128];
            std::snprintf(cause, sizeof cause, "hit %s at %.1f m/s",
                          collision.gameObject ? collision.gameObject->name.c_str() : "something", impact);
            Crash(cause);
            return;
        }
    }
}

// ---- crash ----------------------------------------------------------------------------------

void Motorbike::Crash(std::string_view cause) {
    if (crashed) return;
    crashed = true;
    wheelie = false;
    throttle = brake = 0.0f;
    Log::Line(cause.empty() ? std::string("Motorbike: crashed") : "Motorbike: crashed, " + std::string(cause));
    // Over it goes, on the side it leant to.
    if (body_) body_->AddTorque(body_->rotation() * Vector3::forward() * (lean >= 0.0f ? -1.5f : 1.5f),
                                ForceMode::VelocityChange);
    if (rider_) Invoke("ThrowRider", throwDelay, [this] { ThrowRider(); });
}

Vector3 Motorbike::StepOffSpot(float firstSide, float distance, bool& found) const {
    // On the ground beside the bike with room for the rider's capsule: the first side, else
    // the other side, else behind.
    Vector3 at = body_ ? body_->position() : transform()->position();
    Quaternion facing = body_ ? body_->rotation() : transform()->rotation();
    Vector3 side = Vector3::Cross(Vector3::up(), Flat(facing * Vector3::forward()));
    if (side.sqrMagnitude() < 0.5f) side = Vector3::right();
    Vector3 back = Vector3::Cross(side, Vector3::up());
    const Vector3 tries[] = {side * firstSide, side * -firstSide, back};
    found = false;
    for (Vector3 dir : tries) {
        Vector3 spot = at + dir * distance;
        RaycastHit hit;
        if (!Physics::Raycast(spot + Vector3::up() * 2.0f, Vector3::down(), hit, 6.0f, kRoadMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        Vector3 centre = hit.point + Vector3::up() * (kRiderHalfHeight + 0.05f);
        Vector3 low = centre + Vector3::down() * (kRiderHalfHeight - kRiderRadius);
        Vector3 high = centre + Vector3::up() * (kRiderHalfHeight - kRiderRadius);
        if (Physics::CheckCapsule(low, high, kRiderRadius, kRoadMask, QueryTriggerInteraction::Ignore)) continue;
        found = true;
        return centre;
    }
    return at + Vector3::up() * kRiderHalfHeight;
}

void Motorbike::PrepareStepOff() {
    if (crashed || !fpsPos) return;  // a thrown rider has his landing place already
    fpsPos->SetLocalPosition(fpsPosRest_);
    bool found = false;
    float side = fpsPosRest_.x < 0.0f ? -1.0f : 1.0f;
    Vector3 spot = StepOffSpot(side, std::max(0.8f, std::fabs(fpsPosRest_.x)), found);
    if (found) fpsPos->SetPosition(spot);  // else the usual place, as good as any
}

void Motorbike::ThrowRider() {
    if (!rider_ || !fpsPos) return;
    // Thrown clear to the side the bike did not fall to (else the other side, else behind).
    bool found = false;
    fpsPos->SetPosition(StepOffSpot(lean >= 0.0f ? -1.0f : 1.0f, kThrowDistance, found));
    if (riderModel) riderModel->gameObject()->SetActive(false);
    if (PlayerController* rig = PlayerController::instance; rig && !rig->isShootingMode) rig->PlayerSwitch();
}

// ---- mounting -------------------------------------------------------------------------------

void Motorbike::Mount(GameObject* rider) {
    CancelInvoke("ThrowRider");
    crashed = wheelie = false;
    gear = 1;
    engineRpm = idleRpm;
    odometer = speed = lean = steer = steerAngle = throttle = brake = 0.0f;
    shiftTimer_ = 0.0f;
    front_.compression = rear_.compression = 0.0f;
    if (fpsPos) fpsPos->SetLocalPosition(fpsPosRest_);
    if (riderModel) riderModel->gameObject()->SetActive(true);
    if (parked) parked->SetActive(false);
    SetInWorld(true);
    PlaceOnGround();

    rider_ = rider;
    if (rider) {
        riderInput_ = rider->GetComponent<InputControl>();
        riderWalker_ = rider->GetComponent<FPSRigidBodyWalker>();
        riderBody_ = rider->GetComponent<Rigidbody>();
        riderCollider_ = rider->GetComponent<Collider>();
    }
    // The rider's body rides along where the rig controller puts it; it neither walks nor
    // pushes the bike.
    if (riderWalker_) riderWalker_->SetEnabled(false);
    if (riderBody_) {
        riderBody_->SetVelocity(Vector3::zero());
        riderBody_->SetIsKinematic(true);
    }
    if (riderCollider_)
        for (const auto& c : colliders_)
            if (c) Physics::IgnoreCollision(riderCollider_.get(), c.get(), true);
    ridden = this;
}

void Motorbike::Dismount() {
    CancelInvoke("ThrowRider");
    LeaveStandIn();
    ReleaseRider();
    SetInWorld(false);
    if (ridden.get() == this) ridden = {};
}

void Motorbike::ReleaseRider() {
    if (riderCollider_)
        for (const auto& c : colliders_)
            if (c) Physics::IgnoreCollision(riderCollider_.get(), c.get(), false);
    if (riderBody_) riderBody_->SetIsKinematic(false);  // it turns dynamic at rest
    if (riderWalker_) riderWalker_->SetEnabled(true);
    rider_ = {};
    riderInput_ = {};
    riderWalker_ = {};
    riderBody_ = {};
    riderCollider_ = {};
}

void Motorbike::PlaceOnGround() {
    Transform* t = transform();
    Quaternion heading = Quaternion::LookRotation(Flat(t->forward()).sqrMagnitude() > 0.5f ? Flat(t->forward())
                                                                                          : Vector3::forward());
    Vector3 at = t->position();
    RaycastHit hit;
    if (Physics::Raycast(at + Vector3::up() * 1.5f, Vector3::down(), hit, 6.0f, kRoadMask,
                         QueryTriggerInteraction::Ignore))
        at.y = hit.point.y;
    t->SetPositionAndRotation(at, heading);
    if (body_) {
        body_->SetPosition(at);
        body_->SetRotation(heading);
        body_->SetVelocity(Vector3::zero());
        body_->SetAngularVelocity(Vector3::zero());
    }
}

void Motorbike::LeaveStandIn() {
    if (!parked) return;
    Transform* p = parked->transform();
    Rigidbody* stand = parked->GetComponent<Rigidbody>();
    Vector3 at = body_ ? body_->position() : transform()->position();
    Quaternion facing = body_ ? body_->rotation() : transform()->rotation();
    if (crashed) {
        // It goes on falling and sliding where the bike left off, and comes to lie.
        p->SetPositionAndRotation(at, facing);
        parked->SetActive(true);
        if (stand) {
            stand->SetIsKinematic(false);
            stand->SetPosition(at);
            stand->SetRotation(facing);
            if (body_) {
                stand->SetVelocity(body_->velocity());
                stand->SetAngularVelocity(body_->angularVelocity());
            }
        }
        return;
    }
    // Stopped: upright on its stand, where it stood.
    Vector3 ahead = Flat(facing * Vector3::forward());
    Quaternion heading = Quaternion::LookRotation(ahead.sqrMagnitude() > 0.5f ? ahead : Vector3::forward());
    RaycastHit hit;
    if (Physics::Raycast(at + Vector3::up() * 1.5f, Vector3::down(), hit, 6.0f, kRoadMask,
                         QueryTriggerInteraction::Ignore))
        at.y = hit.point.y;
    p->SetPositionAndRotation(at, heading);
    parked->SetActive(true);
    if (stand) {
        stand->SetIsKinematic(true);
        stand->SetPosition(at);
        stand->SetRotation(heading);
    }
}

// ---- per frame: the parts that show it ------------------------------------------------------

void Motorbike::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0.0f) return;
    float spinStep = speed / wheelRadius * Mathf::Rad2Deg * dt;
    Vector3 up = Vector3::up(), right = Vector3::right();
    for (Wheel* w : {&front_, &rear_}) {
        Transform* visual = (w == &front_ ? frontWheel : rearWheel).get();
        if (!visual) continue;
        w->spin = std::fmod(w->spin + spinStep, 360.0f);
        visual->SetLocalPosition(w->restLocal + up * w->compression);
        Quaternion q = Quaternion::AngleAxis(w->spin, right);
        if (w == &front_) q = Quaternion::AngleAxis(steerAngle, up) * q;
        visual->SetLocalRotation(q);
    }
    if (fork) fork->SetLocalRotation(Quaternion::AngleAxis(steerAngle, up));
    if (riderTorso) {
        // The rider tucks in with speed, hangs a little further into a turn and leans
        // forward over the bars in a wheelie.
        float tuck = 8.0f + 14.0f * std::clamp(std::fabs(speed) / 30.0f, 0.0f, 1.0f) + (wheelie ? 12.0f : 0.0f);
        riderTorso->SetLocalRotation(Quaternion::Euler(tuck, 0.0f, -0.3f * lean));
    }
}
