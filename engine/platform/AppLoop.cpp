#include "engine/platform/AppLoop.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace eng {

int RunAppLoop(const AppLoopSettings& s) {
    Runtime& rt = Runtime::Get();
    for (int frame = 0; s.frames < 0 || frame < s.frames; ++frame) {
        if (s.beforeFrame && !s.beforeFrame()) break;
        float dt = s.measureFrame ? s.measureFrame() : s.headlessFrameStep;
        // A stalled window (dragged, debugger) must not dump seconds into one frame.
        rt.Step(std::clamp(dt, 0.0f, 0.25f));
        if (s.afterFrame) s.afterFrame();
        if (rt.quitRequested()) return rt.exitCode();
    }
    return 0;
}

}  // namespace eng
