/*
 * Serves the engine's clocks from one state block created on first use; Runtime and SceneManager,
 * as friends, can write it directly, while other code changes it through two clamping setters.
 */
#include "engine/core/Time.h"

#include "engine/core/SceneManager.h"

namespace eng {

Time::State& Time::S() {
    static State s;
    return s;
}

float Time::deltaTime() { return S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return S().smoothDeltaTime; }
float Time::fixedDeltaTime() { return S().fixedDeltaTime; }
// The floor keeps the step positive: 0 and -1 both become 0.0001 s.
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale < 0.0f ? 0.0f : scale; }
// During a fixed step this reads the fixed clock, so one call suits both kinds of update.
double Time::time() { return S().inFixed ? S().fixedTime : S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
double Time::realtimeSinceStartup() { return S().realtime; }
double Time::timeSinceLevelLoad() { return S().time - S().levelLoadTime; }
double Time::fixedTime() { return S().fixedTime; }
unsigned long long Time::frameCount() { return S().frameCount; }
bool Time::inFixedTimeStep() { return S().inFixed; }

}  // namespace eng
