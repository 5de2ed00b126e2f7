/*
 * Stores a raw and a smoothed value per stick name. Writes go through ApplyInput, so one made
 * between frames lands early in the next. InputSystem::BeginFrame calls Step after those queued
 * writes, so smoothing already chases this frame's raw value. Reads go through Find, which adds no
 * entry, so an unknown name gives zero.
 */
#include "engine/input/JoystickRegistry.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
struct Stick {
    Vector2 raw;
    Vector2 smoothed;
    float smoothing = JoystickRegistry::kDefaultSmoothing;
};
std::map<std::string, Stick, std::less<>>& Sticks() {
    InputSystem::Get();  // the smoothing steps with the frame
    static std::map<std::string, Stick, std::less<>> s;
    return s;
}
const Stick* Find(std::string_view name) {
    auto& s = Sticks();
    auto it = s.find(name);
    return it == s.end() ? nullptr : &it->second;
}
float Pick(Vector2 v, std::string_view axis) {
    if (axis == "Horizontal" || axis == "x" || axis == "X") return v.x;
    if (axis == "Vertical" || axis == "y" || axis == "Y") return v.y;
    return 0.0f;
}
Vector2 ClampAxes(Vector2 v) { return {Mathf::Clamp(v.x, -1.0f, 1.0f), Mathf::Clamp(v.y, -1.0f, 1.0f)}; }
}  // namespace

void JoystickRegistry::SetRaw(std::string_view stick, Vector2 value) {
    // The name is copied because the change may run later, when the caller's string_view could
    // already dangle.
    detail::ApplyInput([n = std::string(stick), v = ClampAxes(value)] { Sticks()[n].raw = v; });
}

Vector2 JoystickRegistry::GetRaw(std::string_view stick) {
    const Stick* s = Find(stick);
    return s ? s->raw : Vector2{};
}

Vector2 JoystickRegistry::Get(std::string_view stick) {
    const Stick* s = Find(stick);
    return s ? s->smoothed : Vector2{};
}

float JoystickRegistry::GetAxis(std::string_view stick, std::string_view axis) { return Pick(Get(stick), axis); }
float JoystickRegistry::GetAxisRaw(std::string_view stick, std::string_view axis) { return Pick(GetRaw(stick), axis); }

// Takes effect at once instead of being queued, and creates the stick if needed, so Exists is true
// afterwards.
void JoystickRegistry::SetSmoothing(std::string_view stick, float rate) { Sticks()[std::string(stick)].smoothing = rate; }

bool JoystickRegistry::Exists(std::string_view stick) { return Find(stick) != nullptr; }

void JoystickRegistry::Step(float dt) {
    for (auto& [name, s] : Sticks()) {
        if (s.smoothing <= 0.0f) {
            s.smoothed = s.raw;
            continue;
        }
        // Exponential follow: the same feel at any frame rate.
        float k = 1.0f - std::exp(-s.smoothing * std::max(dt, 0.0f));
        // At the default rate of 12 and dt 1/60, k is 1 - exp(-0.2), about 0.18: a stick pushed
        // from 0 to 1 reads 0.18, then 0.33.
        s.smoothed += (s.raw - s.smoothed) * k;
        // The follow alone only approaches its target, so gaps under 0.001 are closed outright.
        if ((s.raw - s.smoothed).sqrMagnitude() < 1e-6f) s.smoothed = s.raw;
    }
}

void JoystickRegistry::Reset() { Sticks().clear(); }

}  // namespace eng
