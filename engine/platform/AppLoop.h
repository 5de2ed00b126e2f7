#pragma once
// Drives frames of the Runtime until the game quits or a frame limit is reached.
#include <functional>

namespace eng {

struct AppLoopSettings {
    int frames = -1;                         // -1: until the game asks to quit
    float headlessFrameStep = 1.0f / 60.0f;  // fixed, so headless runs repeat exactly
    // Called before every frame (windowed runs pump events here); false ends the loop.
    std::function<bool()> beforeFrame;
    // Called after every frame (windowed runs present here).
    std::function<void()> afterFrame;
    // Seconds the last frame took in real time; null uses the fixed headless step.
    std::function<float()> measureFrame;
};

// Returns the exit code the game asked for (0 when the frame limit ended the run).
int RunAppLoop(const AppLoopSettings& settings);

}  // namespace eng
