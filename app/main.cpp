// Precinct: picks windowed or headless, wires the engine's services and runs the frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/SdlApp.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"

namespace {

// A --scene that names no scene of the build list is refused before the run starts.
bool SceneKnown(const std::string& name) {
    const auto& scenes = eng::SceneManager::buildList();
    // An empty name passes, since it means no scene was asked for and StartScene then picks one.
    if (name.empty() || std::find(scenes.begin(), scenes.end(), name) != scenes.end()) return true;
    std::string known;
    // Joins the names with a comma only from the second on, so the scenes A and B read "A, B".
    for (const auto& s : scenes) known += (known.empty() ? "" : ", ") + s;
    std::fprintf(stderr, "precinct: --scene: no scene named '%s'; the scenes are: %s\n", name.c_str(), known.c_str());
    return false;
}

// A scene asked for by name wins, and main has already checked it with SceneKnown; otherwise the
// first entry of the build list starts. An empty list gives an empty name.
std::string StartScene(const eng::CommandLine& cl) {
    if (!cl.scene.empty()) return cl.scene;
    const auto& scenes = eng::SceneManager::buildList();
    return scenes.empty() ? std::string() : scenes.front();
}

}  // namespace

// Exit code 2 means the run could not be set up as asked (arguments, scene name, display, script);
// 1 means the scene content did not install or the screenshot failed. Otherwise the code comes
// from the frame loop by way of FinishAutoplay.
int main(int argc, char** argv) {
    std::string error;
    auto cl = eng::CommandLine::Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "precinct: %s\n%s\n", error.c_str(), eng::CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", eng::CommandLine::Usage().c_str());
        return 0;
    }
    // The diagnostic log goes to precinct.log beside the save data (opened below, with the
    // lines written until then); the terminal shows it only with --verbose. Errors always.
    eng::Log::SetEcho(cl->verbose);

    if (!eng::InstallSceneContent()) return 1;
    if (!SceneKnown(cl->scene)) return 2;

    eng::SdlApp app;
    if (!cl->headless) {
        // Each side falls back on its own: a width of 800 with a height of 0 opens 800 by
        // kShortSide. Without a display, Init is not called.
        if (!eng::Window::DisplayAvailable() || !app.Init("Precinct", cl->windowWidth ? cl->windowWidth : eng::Window::kLongSide,
                                                    cl->windowHeight ? cl->windowHeight : eng::Window::kShortSide, &error)) {
            std::fprintf(stderr,
                         "precinct: no display to open a window on%s%s\n"
                         "Run it under a virtual display:  xvfb-run -a precinct ...\n"
                         "or without a window:             precinct --headless ...\n",
                         error.empty() ? "" : ": ", error.c_str());
            return 2;
        }
    }

    // The test is whether a seed was given, not its value, so a seed of 0 is used as it stands.
    // Without one, the clock's tick count makes runs differ.
    eng::Random::InitState(cl->seed ? *cl->seed
                                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!cl->lang.empty()) eng::SetLanguageOverride(eng::ParseLanguageOption(cl->lang));
    const std::string dataDir = cl->dataDir.empty() ? eng::DefaultDataDir() : cl->dataDir;
    eng::Prefs::OpenInDataDir(dataDir);
    eng::Log::OpenFile((std::filesystem::path(dataDir) / "precinct.log").string());

    // The engine's systems, each at its slot of the frame schedule (engine/core/Runtime.h).
    eng::InputSystem::Get();
    eng::UISystem::Get();
    eng::Physics::Install();
    eng::TweenSystem::Get();
    eng::NavSystem::Get();
    eng::AnimSystem::Get();
    eng::AudioSystem::Install(cl->headless);
    eng::Renderer::Get();
    RegisterGame(cl->script.empty() ? GameHost::Desktop : GameHost::Scripted);
    if (!cl->script.empty() && !eng::ScenarioRunner::Start(cl->script, error)) {
        std::fprintf(stderr, "precinct: %s\n", error.c_str());
        return 2;
    }

    // Registered before the first scene is requested below, so that scene gets its render settings
    // too. For a scene without a "render" entry this callback changes nothing.
    eng::SceneManager::AddSceneLoaded([](const eng::Scene&) {
        const auto& settings = eng::ActiveSceneSettings();
        if (settings.contains("render")) eng::RenderSettings::Apply(settings["render"]);
    });
    // A nonzero level takes precedence over a scene name; 0 means no mission was chosen.
    if (cl->level) StartMission(cl->level);
    else eng::SceneManager::LoadScene(StartScene(*cl));
    if (cl->autoplay) StartAutoplay(cl->level, cl->autoplayLoop);

    eng::AppLoopSettings loop;
    loop.frames = cl->frames;
    // A headless run leaves all three hooks unset, as it has no window to pump, present to or pace
    // by.
    if (!cl->headless) {
        auto last = std::chrono::steady_clock::now();
        loop.beforeFrame = [&app] {
            // Set anew before each frame's events, so a cursor lock changed during one frame
            // reaches the window at the next.
            if (app.window()) app.window()->SetRelativeMouse(eng::Input::cursorLocked());
            return app.PumpEvents([](const eng::InputEvent& e) { eng::DeviceInput::HandleEvent(e); });
        };
        loop.afterFrame = [&app] { app.Present(); };
        // The closure keeps its own copy of the last time, hence mutable. Calls 10 ms and 26 ms
        // after the start return 0.010 and 0.016 seconds.
        loop.measureFrame = [last]() mutable {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            return dt;
        };
    }
    int code = FinishAutoplay(eng::RunAppLoop(loop));
    if (!cl->screenshot.empty() && !eng::Renderer::Get().Screenshot(cl->screenshot)) {
        std::fprintf(stderr, "precinct: no screenshot written to %s (nothing was rendered)\n", cl->screenshot.c_str());
        // A failed screenshot turns only a success into 1; a failure code from the run is kept.
        if (code == 0) code = 1;
    }
    eng::Prefs::Save();
    eng::AudioSystem::Shutdown();
    return code;
}
