#pragma once
// Frame time. Game time (deltaTime, time) is scaled by timeScale; real time is not.
// Headless runs feed a fixed frame step, so the same inputs give the same frames.
namespace eng {

class Time {
public:
    static float deltaTime();          // scaled; the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();   // longest scaled frame the fixed steps catch up on
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();              // game time since start
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double timeSinceLevelLoad();
    static double fixedTime();
    static unsigned long long frameCount();
    static bool inFixedTimeStep();

private:
    friend class Runtime;
    friend class SceneManager;
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
        double time = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0, fixedTime = 0;
        unsigned long long frameCount = 0;
        bool inFixed = false;
        float accumulator = 0;
    };
    static State& S();
};

}  // namespace eng
