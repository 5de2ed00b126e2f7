/*
 * Runs the one SDL window from creation to teardown. Open builds the window and then its GL
 * context, gives back what it made when a step fails, and records the result in g_current, which
 * blocks a second window. Each frame, PollEvents turns SDL's queue into InputEvents, scaling
 * window points to drawable pixels and mapping them into the game area, and Swap presents the
 * picture and then paces the loop. Destruction calls the closing listeners first, while the
 * context exists, and leaves SDL's video layer running for a later Open.
 */
#include "engine/platform/Window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Does not own the window: Open sets it, the destructor clears it, and the unique_ptr that Open
// returns is the owner.
Window* g_current = nullptr;

// Belongs to the process, not to a window. Closing a window does not empty the list, so a listener
// runs again for the next window until its token is removed.
struct ClosingListeners {
    int next = 1;
    std::vector<std::pair<int, std::function<void()>>> list;
};
// A function-local static is built on first use, so a listener can be registered during static
// initialisation, whatever the order.
ClosingListeners& Listeners() {
    static ClosingListeners l;
    return l;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a plain char may be negative
    // for the non-ASCII bytes of a UTF-8 key name.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The name follows the keyboard layout; a key without one gets the name of its physical position
// instead. "Left Shift" becomes "left shift", and a key unknown both ways gives an empty name.
std::string KeyName(const SDL_Keysym& sym) {
    const char* name = SDL_GetKeyName(sym.sym);
    if (!name || !*name) name = SDL_GetScancodeName(sym.scancode);
    return Lower(name ? name : "");
}

// SDL counts left, middle, right as 1, 2, 3, while the engine puts right before middle, so
// subtracting one is not enough for those two.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return sdlButton - 1;  // X1 -> 3, X2 -> 4
    }
}

float AxisValue(SDL_GameControllerAxis axis, int16_t raw) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::max(0.0f, raw / 32767.0f);
    // The raw range is lopsided: -32768 / 32767 is about -1.00003, which the clamp brings back to
    // -1.
    return std::clamp(raw / 32767.0f, -1.0f, 1.0f);
}

// SDL's video layer is started once and left up until the process ends. Shutting it
// down unloads the GL driver and the desktop-bus connection, and both leak a little on
// the way out; keeping them makes a second window (tests open several) quicker too.
bool KeepVideoUp() {
    // Set only after a successful start, so a failed one is tried again on the next call.
    static bool up = false;
    if (up) return true;
    // With SDL_MAIN_HANDLED the program keeps its own main, and SDL has to be told so before it is
    // initialised.
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    up = true;
    return true;
}

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Orientation orientation = Orientation::Landscape;
    bool quit = false;
    bool controllersInit = false;  // our share of SDL's controller subsystem
    bool relativeMouse = false;
    // Keyed by instance id, which input and removal events carry. Each handle is closed when its
    // pad is removed or in ~Window.
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;

    // ---- pacing
    // With vsync asked for, frames come at most 60 a second unless the display is seen to
    // pace them itself: most recent frames took at least about a refresh period before we
    // waited (a virtual display ignores vsync and would otherwise spin the CPU).
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::nanoseconds kPacedPeriod{16'666'667};
    bool vsync = true;
    double refreshSeconds = 1.0 / 60.0;
    // The newest frame is bit 0, and the shift drops the one from 32 frames ago. Starting at zero
    // means we sleep until the display has proved itself.
    uint32_t pacedByDisplay = 0;  // one bit per recent frame
    Clock::time_point lastShown{}, lastTarget{};

    // Must run right after the buffer swap. The measured time runs from the end of the previous
    // Pace to now, so it holds the frame's work and any wait inside the swap, but not our own
    // sleep. On a 60 Hz display the threshold is 0.9 * 16.7 = 15 ms; on a 144 Hz one it is 6.25
    // ms, so a display that really paces may run faster than 60 a second.
    void Pace() {
        Clock::time_point now = Clock::now();
        if (vsync && lastShown != Clock::time_point{}) {
            double natural = std::chrono::duration<double>(now - lastShown).count();
            pacedByDisplay = pacedByDisplay << 1 | uint32_t(natural >= 0.9 * refreshSeconds);
        }
        // Sleeping stops once 24 of the last 32 frames were paced, so up to eight short frames do
        // not bring it back.
        if (vsync && std::popcount(pacedByDisplay) < 24) {
            // Counting from the last target, not from now, keeps small oversleeps from adding up.
            // If a frame ends 40 ms after the last target, the new target has passed already, and
            // the cadence restarts instead of rushing frames to catch up.
            Clock::time_point target = lastTarget + kPacedPeriod;
            if (target > now) std::this_thread::sleep_until(target);
            else target = now;  // behind: start the cadence again from here
            lastTarget = target;
        }
        // The clock is read again because the sleep took time. Storing the earlier reading would
        // count our own sleep as display pacing and soon switch the limit off.
        lastShown = Clock::now();
    }

    // Window points -> drawable pixels (1 unless the screen is high-density).
    void Scale(float& sx, float& sy) const {
        // A size of zero yields a scale of 1 instead of a division by zero. A window 1280 points
        // wide with a drawable of 2560 pixels gives 2.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        sx = ww > 0 ? float(dw) / float(ww) : 1.0f;
        sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
    }
};

bool Window::DisplayAvailable() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    // The variable may point at a server that is gone: ask the video layer itself.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // This can start the video layer as a side effect; a later Open then finds it running.
    return KeepVideoUp();
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool resizable,
                                     std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Window> {
        Log::Line("Window: " + why);
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (g_current) return fail("a window is already open");
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return fail("no display (DISPLAY is not set); run under xvfb-run -a, or pass --headless");
    // Checked before SDL is started; 16384 itself is still accepted.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return fail("bad window size " + std::to_string(width) + "x" + std::to_string(height));

    if (!KeepVideoUp())
        return fail(std::string("cannot reach the display: ") + SDL_GetError() +
                    "; run under xvfb-run -a, or pass --headless");
    // Controllers are a bonus: a machine without them (or without udev) still plays.
    bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers) Log::Line(std::string("Window: game controllers unavailable: ") + SDL_GetError());

    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    auto impl = std::make_unique<Impl>();
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    // Gives back only the controller subsystem, and only if it started; the video layer is left to
    // KeepVideoUp.
    auto quitSdl = [controllers]() {
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    };
    if (!impl->window) {
        // The error text is copied before the cleanup, whose SDL calls could replace it.
        std::string why = std::string("cannot create the window: ") + SDL_GetError();
        quitSdl();
        return fail(why);
    }
    impl->controllersInit = controllers;
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        std::string why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError() +
                          " (Mesa's software driver comes with libgl1-mesa-dri)";
        // Impl frees nothing by itself, so the window is destroyed by hand here. Once the Window
        // object exists, its destructor does this.
        SDL_DestroyWindow(impl->window);
        quitSdl();
        return fail(why);
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // A driver may ignore the request; Pace then limits the rate.
    SDL_GL_SetSwapInterval(1);
    // A refresh rate of 0 means SDL does not know it, and the default of 1/60 s stays.
    if (SDL_DisplayMode mode; SDL_GetWindowDisplayMode(impl->window, &mode) == 0 && mode.refresh_rate > 0)
        impl->refreshSeconds = 1.0 / mode.refresh_rate;
    // A square window counts as landscape.
    impl->orientation = height > width ? Orientation::Portrait : Orientation::Landscape;

    std::unique_ptr<Window> w(new Window(std::move(impl)));
    g_current = w.get();
    Log::Line("Window: opened " + std::to_string(w->Width()) + "x" + std::to_string(w->Height()));
    return w;
}

Window* Window::Current() { return g_current; }

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
    // Listeners release GPU objects; the context must still be current for that.
    auto listeners = Listeners().list;
    // The loop runs over a copy, so a listener may add or remove entries, itself included, without
    // upsetting the iteration. One removed meanwhile is still called, and one added is not.
    for (auto& [token, fn] : listeners) fn();
    for (auto& [id, pad] : impl_->controllers) SDL_GameControllerClose(pad);
    impl_->controllers.clear();
    // The context goes before the window it was created for, and the controller subsystem quits
    // only after its pads are closed.
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->controllersInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Cleared at the end, so listeners can still reach this window through Current().
    if (g_current == this) g_current = nullptr;
}

void Window::Swap() {
    SDL_GL_SwapWindow(impl_->window);
    impl_->Pace();
}

int Window::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Worked out from the current drawable size on each call, so a stored result is stale after a
// resize.
GameArea Window::gameArea() const {
    int w = Width(), h = Height();
    return impl_->orientation == Orientation::Landscape ? GameArea::Letterbox(w, h) : GameArea::Whole(w, h);
}

// An unchanged orientation returns early, which keeps a size the player has dragged the window to.
void Window::SetOrientation(Orientation orientation) {
    if (orientation == impl_->orientation) return;
    impl_->orientation = orientation;
    bool portrait = orientation == Orientation::Portrait;
    SDL_SetWindowSize(impl_->window, portrait ? kShortSide : kLongSide, portrait ? kLongSide : kShortSide);
}

Orientation Window::GetOrientation() const { return impl_->orientation; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

// Pace reads the flag as well, so switching it off ends both the driver's wait and our own sleep.
void Window::SetVSync(bool on) {
    SDL_GL_SetSwapInterval(on ? 1 : 0);
    impl_->vsync = on;
}

void Window::SetRelativeMouse(bool on) {
    if (on == impl_->relativeMouse) return;
    // Stored before SDL is asked, so a refusal is logged once and not on every frame that repeats
    // the request.
    impl_->relativeMouse = on;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Line(std::string("Window: no relative mouse mode: ") + SDL_GetError());
}

bool Window::quitRequested() const { return impl_->quit; }

bool Window::PollEvents(const std::function<void(const InputEvent&)>& fn) {
    float sx = 1, sy = 1;
    // Scale and area are fetched once per call and refreshed when a size change comes through the
    // queue, so the events behind it are mapped with the new size.
    impl_->Scale(sx, sy);
    GameArea area = gameArea();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent out;
        bool send = true;
        switch (e.type) {
            case SDL_QUIT:
                impl_->quit = true;
                out.type = InputEventType::Quit;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                out.name = KeyName(e.key.keysym);
                out.repeat = e.key.repeat != 0;
                break;
            case SDL_TEXTINPUT:
                out.type = InputEventType::TextInput;
                out.text = e.text.text;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) { send = false; break; }
                out.type = InputEventType::MouseMove;
                // The result of Map is ignored: unlike a press, motion over a bar is still
                // delivered.
                area.Map(e.motion.x * sx, e.motion.y * sy, out.x, out.y);
                out.dx = e.motion.xrel * sx;
                out.dy = e.motion.yrel * sy;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) { send = false; break; }
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
                out.button = MouseButton(e.button.button);
                // A press in a bar lands nowhere; a release always arrives so nothing stays held.
                if (!area.Map(e.button.x * sx, e.button.y * sy, out.x, out.y) &&
                    e.type == SDL_MOUSEBUTTONDOWN)
                    send = false;
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) { send = false; break; }
                // A system with reversed scrolling reports negated amounts; this turns them back,
                // so the sign means the same everywhere.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                out.type = InputEventType::MouseWheel;
                out.dx = e.wheel.preciseX * flip;
                out.dy = e.wheel.preciseY * flip;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                area.Map(mx * sx, my * sy, out.x, out.y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                out.type = e.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                           : e.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                    : InputEventType::TouchMove;
                // Touches come normalised to the window; the rest of the engine counts pixels.
                out.finger = static_cast<int64_t>(e.tfinger.fingerId);
                // Multiplying by the drawable size gives pixels directly, so sx and sy are not
                // applied: 0.5 across a 2560-pixel drawable is 1280.
                out.dx = e.tfinger.dx * float(Width());
                out.dy = e.tfinger.dy * float(Height());
                // Only a touch that starts in a bar is dropped. Moves and lifts pass, so a finger
                // that slides into a bar is not left down.
                if (!area.Map(e.tfinger.x * float(Width()), e.tfinger.y * float(Height()), out.x, out.y) &&
                    e.type == SDL_FINGERDOWN)
                    send = false;
                break;
            case SDL_CONTROLLERDEVICEADDED: {
                // `which` is a device index here, an instance id in every other controller event.
                SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
                if (!pad) {
                    Log::Line(std::string("Window: cannot open game controller: ") + SDL_GetError());
                    send = false;
                    break;
                }
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (impl_->controllers.count(id)) {
                    // Opening an open pad again returns the same handle with its count raised, so
                    // this close gives back only the extra reference and the stored handle stays
                    // valid.
                    SDL_GameControllerClose(pad);  // already open (reported twice at start)
                    send = false;
                    break;
                }
                impl_->controllers[id] = pad;
                const char* name = SDL_GameControllerName(pad);
                out.type = InputEventType::ControllerAdded;
                out.controller = id;
                out.name = name ? name : "controller";
                Log::Line("Window: game controller attached: " + out.name);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = impl_->controllers.find(e.cdevice.which);
                // A pad that could not be opened was not announced, so its removal is not reported
                // either.
                if (it == impl_->controllers.end()) { send = false; break; }
                SDL_GameControllerClose(it->second);
                impl_->controllers.erase(it);
                out.type = InputEventType::ControllerRemoved;
                out.controller = e.cdevice.which;
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
                out.type = InputEventType::ControllerButton;
                out.controller = e.cbutton.which;
                // SDL has no name for some buttons; those are told apart by number, as in
                // "button30".
                out.name = name ? name : "button" + std::to_string(e.cbutton.button);
                out.pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
                out.value = out.pressed ? 1.0f : 0.0f;
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                const char* name = SDL_GameControllerGetStringForAxis(axis);
                out.type = InputEventType::ControllerAxis;
                out.controller = e.caxis.which;
                out.name = name ? name : "axis" + std::to_string(e.caxis.axis);
                out.value = AxisValue(axis, e.caxis.value);
                break;
            }
            case SDL_WINDOWEVENT:
                // This event also follows a resize made by the program, such as SetOrientation,
                // which SDL_WINDOWEVENT_RESIZED does not report.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) { send = false; break; }
                out.type = InputEventType::Resized;
                impl_->Scale(sx, sy);
                area = gameArea();
                // Listeners get the size of the game area, without the bars, not that of the
                // window.
                out.x = float(area.width);
                out.y = float(area.height);
                break;
            default:
                send = false;
                break;
        }
        // With an empty fn the queue is still drained, and the quit flag and the controllers are
        // kept up to date.
        if (send && fn) fn(out);
    }
    // The flag is not reset, so later calls return false too.
    return !impl_->quit;
}

int Window::AddClosingListener(std::function<void()> fn) {
    auto& l = Listeners();
    int token = l.next++;
    l.list.emplace_back(token, std::move(fn));
    return token;
}

// A token that is unknown or already removed matches no entry and leaves the list as it was.
void Window::RemoveClosingListener(int token) {
    auto& l = Listeners().list;
    l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& p) { return p.first == token; }), l.end());
}

}  // namespace eng
