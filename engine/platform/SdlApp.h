#pragma once
// The windowed side of the app loop, in four calls:
//
//   SdlApp app;
//   if (!app.Init("Precinct")) return 2;          // no display: the reason is logged
//   while (app.PumpEvents(onInput)) {              // false once the window is closed
//       Runtime::Get().Step(dt);                   // the renderer draws in the Render phase
//       app.Present();                             // shows the frame
//   }
//
// The renderer finds the window through Window::Current() on its first frame, so nothing
// has to be wired between the two. Headless runs skip this class altogether.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Window.h"

namespace eng {

class SdlApp {
public:
    SdlApp();
    ~SdlApp();  // closes the window if still open
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window (landscape 1280x720 by default). False, with a log line, when
    // there is no display or no GL 3.3; `error` then holds the reason.
    bool Init(const std::string& title, int width = Window::kLongSide, int height = Window::kShortSide,
              std::string* error = nullptr);
    // Delivers pending input; false when the user closed the window (or before Init).
    bool PumpEvents(const std::function<void(const InputEvent&)>& fn);
    // Swaps the frame the renderer drew onto the screen.
    void Present();
    // Drawable size in pixels; zero before Init.
    Vector2 size() const;
    Window* window() const { return window_.get(); }
    void Shutdown();

private:
    std::unique_ptr<Window> window_;
};

}  // namespace eng
