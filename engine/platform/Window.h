#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, and the event pump
// that turns window-system events into eng::InputEvent. SDL stays inside Window.cpp.
//
// There is at most one window; while it is open its GL context is current on the main
// thread and Window::Current() returns it (the renderer draws into it from there).
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/platform/GameArea.h"

namespace eng {

enum class Orientation { Landscape, Portrait };

class Window {
public:
    // Landscape is the phone held sideways: 1280x720; portrait is 720x1280.
    static constexpr int kLongSide = 1280;
    static constexpr int kShortSide = 720;

    // True when a display server can be reached (X11 through $DISPLAY, or Wayland).
    // Without one, Open fails: run under `xvfb-run -a` or pass --headless.
    static bool DisplayAvailable();

    // Opens the window and its GL 3.3 core context and makes it current. Null when there
    // is no display, a window is already open, or the driver lacks GL 3.3; the reason is
    // logged and, when given, stored in `error`.
    static std::unique_ptr<Window> Open(const std::string& title, int width = kLongSide, int height = kShortSide,
                                        bool resizable = true, std::string* error = nullptr);
    // The open window, or null (headless).
    static Window* Current();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the frame drawn into the back buffer. With vsync on, frames come at most 60 a
    // second unless the display is seen to pace them itself (a virtual display does not).
    void Swap();
    // Drawable size in pixels (larger than the window size on high-density screens).
    int Width() const;
    int Height() const;
    // Where the game draws inside the drawable: letterboxed to 4:3 when a landscape window
    // is narrower than that, the whole drawable otherwise (and always in portrait). Mouse
    // and touch positions arrive in this area's pixels; a press in a bar is dropped.
    GameArea gameArea() const;

    // Resizes to 720x1280 (portrait) or 1280x720 (landscape) when the orientation
    // changes; a scene's canvas asks for the one it was laid out for.
    void SetOrientation(Orientation orientation);
    Orientation GetOrientation() const;
    void SetTitle(const std::string& title);
    // Waits for the display's refresh on Swap (on by default); off for benchmarks, which
    // then also run unpaced.
    void SetVSync(bool on);
    // Relative mouse mode: the pointer is hidden and held in the window, and motion
    // arrives as deltas only (mouse look). Cheap to call every frame.
    void SetRelativeMouse(bool on);

    // Delivers every pending event, translated, to fn. Game controllers are opened as
    // they are attached. Returns false once a Quit event was seen (window closed).
    // Mouse events that the system synthesises from touches are dropped, so a tap
    // arrives once, as TouchDown/TouchUp.
    bool PollEvents(const std::function<void(const InputEvent&)>& fn);
    bool quitRequested() const;

    // Called just before the GL context goes away, while it is still current, so GPU
    // objects can be released. Returns a token for RemoveClosingListener.
    static int AddClosingListener(std::function<void()> fn);
    static void RemoveClosingListener(int token);

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
