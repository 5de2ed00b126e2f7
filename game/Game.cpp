/*
 * Puts the game on the engine, then starts, ends and resets runs of it. RegisterGame registers
 * component types and connects the scenario runner once, then installs a host. StartMission writes
 * the level into the game's statics before asking for the mission scene, and StartAutoplay hands
 * that same function to the bot for the later missions of a loop. FinishAutoplay settles the exit
 * code, and ResetGame clears the engine first and the game's statics after it.
 */
#include "game/Game.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/dev/DevScenarioVerbs.h"
#include "engine/dev/DevTypes.h"
#include "engine/host/NativeHost.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Culture.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "engine/platform/CommandLine.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/BotTypes.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/bridge/DesktopHost.h"
#include "game/bridge/HostVerbs.h"
#include "game/bridge/ScriptedHost.h"
#include "game/input/InputTypes.h"
#include "game/menu/MenuTypes.h"
#include "game/mission/LevelController.h"
#include "game/mission/MissionTypes.h"
#include "game/npc/NpcScenarioVerbs.h"
#include "game/npc/NpcTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/props/PropTypes.h"
#include "game/scenes/SceneTypes.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/state/StateTypes.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"
#include "game/vehicles/VehicleTypes.h"
#include "game/vehicles/VehicleVerbs.h"
#include "game/weapons/WeaponTypes.h"

namespace {

void RegisterTypes() {
    // Each library lists its component types once; content files find them by name.
    eng::RegisterRenderTypes();
    eng::RegisterAudioTypes();
    eng::RegisterAnimTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterNavTypes();
    eng::RegisterDevTypes();
    eng::RegisterUITypes();
    RegisterStateTypes();
    RegisterBridgeTypes();
    RegisterGameUITypes();
    RegisterMenuTypes();
    RegisterMissionTypes();
    RegisterSceneTypes();
    RegisterInputTypes();
    RegisterPlayerTypes();
    RegisterWeaponTypes();
    RegisterVehicleTypes();
    RegisterNpcTypes();
    RegisterPropTypes();
    RegisterBotTypes();
}

// What the scenario runner needs from the interface and the game, and the steps each
// folder adds to it.
void ConnectScenarioRunner() {
    eng::ScenarioRunner::SetPanelFinder([](const std::string& type) -> eng::Component* {
        return UIManager::FindRegistered(type);
    });
    eng::ScenarioRunner::SetTapper([](eng::GameObject* go) { return eng::EventSystem::Tap(go); });
    // An object with no Text under it gives nullopt, which stays distinct from a Text holding an
    // empty string.
    eng::ScenarioRunner::SetTextReader([](eng::GameObject* go) -> std::optional<std::string> {
        if (auto* t = go->GetComponentInChildren<eng::Text>(true)) return t->text;
        return std::nullopt;
    });
    eng::ScenarioRunner::SetScreenshotTaker([](const std::string& file) { return eng::Renderer::Get().Screenshot(file); });
    AddBridgeScenarioVerbs();
    eng::AddDevScenarioVerbs();
    AddNpcScenarioVerbs();
    AddVehicleScenarioVerbs();
}

}  // namespace

void RegisterGame(GameHost host) {
    // ResetGame leaves this flag set, so types and verbs survive it and a later call only has to
    // bring the host back.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterTypes();
        ConnectScenarioRunner();
        eng::NativeHost::SetReceiverName(ClientIdeMessage::kObjectName);
    }
    switch (host) {
        case GameHost::None: break;
        case GameHost::Desktop: eng::NativeHost::Use(std::make_unique<DesktopHost>()); break;
        case GameHost::Scripted: eng::NativeHost::Use(std::make_unique<ScriptedHost>()); break;
    }
}

static_assert(eng::CommandLine::kMissions == LevelController::kMissions, "--level takes the game's missions");

void StartMission(int level) {
    // Entered straight from the command line, no menu has chosen the language yet: take the
    // one the menus would (the system's, or --lang), so the objectives speak it.
    if (!LanguageManager::isLoad) LanguageManager::mLanguage = LanguageManager::DetectLanguage();
    // The level is 0-based here and 1-based in tempLevelId: mission 3 stores 2 and 3. The bot adds
    // the 1 back when it names the mission in its summary.
    Constants::level = level - 1;
    BrawnManager::Instance().tempLevelId = level;
    eng::SceneManager::LoadScene("GamePlay");
}

// Begin loads no scene, so a level of 1 to 10 also needs its own StartMission call. The function
// passed here enters only the missions that follow in a loop; with loopSeconds 0 the bot stops
// after the first outcome.
void StartAutoplay(int level, int loopSeconds) { AutoPlayer::Get().Begin(level, loopSeconds, StartMission); }

int FinishAutoplay(int loopExitCode) {
    AutoPlayer& bot = AutoPlayer::Get();
    // A bot that is done still counts as active, hence the separate check for finished below.
    if (!bot.active()) return loopExitCode;
    if (!bot.finished()) {
        // Abandon prints the unfinished summary but requests no quit, so the failing code has to
        // come from here. A loop cut off between two missions ends this way too.
        bot.Abandon();
        return 1;
    }
    return loopExitCode;
}

void ResetGame(uint64_t seed) {
    // The engine: objects, routines, time and scenes, then the services around them.
    eng::Runtime::Reset();
    eng::SceneManager::SetBuildList({});
    eng::SceneManager::SetLoader(nullptr);  // a test's loader may hold the fixture
    // Seeded after the runtime reset, so numbers drawn during teardown cannot shift the sequence
    // the next run sees.
    eng::Random::InitState(seed);
    eng::NativeHost::Use(nullptr);
    eng::Prefs::Use(nullptr);
    eng::LocalClock::UseSystemClock();
    eng::Culture::ResetToEnvironment();
    eng::SetLanguageOverride(std::nullopt);
    // The game's statics.
    Constants::Reset();
    // Comes after the preference store is replaced, so values read again from here on come from
    // the new one.
    BrawnManager::Instance().Reset();
    LanguageManager::ResetForTests();
    UIManager::Reset();
    // The handler is static and would otherwise outlast the run that set it.
    ClientIdeMessage::operateHandler = nullptr;
}
