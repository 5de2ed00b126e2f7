/*
 * Hands the components of the start, menu, loading and game scenes to the engine's type registry,
 * the selection and privacy ones included. The work happens once per process: a static flag is
 * raised before the first registration, so a repeated call returns without registering anything
 * twice.
 */
#include "game/scenes/SceneTypes.h"

#include "engine/content/Reflect.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelLoadFade.h"
#include "game/scenes/LoadHomeScene.h"
#include "game/scenes/LoadPanel.h"
#include "game/scenes/LoadScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/PrivacyButtons.h"
#include "game/scenes/StartPanel.h"
#include "game/scenes/StartScene.h"
#include "game/scenes/RobotSelection.h"
#include "game/scenes/LevelSelection.h"
#include "game/scenes/MenuUIManager.h"

void RegisterSceneTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<StartScene>();
    eng::Types::Register<MenuScene>();
    eng::Types::Register<LoadScene>();
    eng::Types::Register<LoadHomeScene>();
    eng::Types::Register<GameScene>();
    eng::Types::Register<StartPanel>();
    eng::Types::Register<LoadPanel>();
    eng::Types::Register<LevelLoadFade>();
    eng::Types::Register<PrivacyButtons>();
    eng::Types::Register<RobotSelection>();
    eng::Types::Register<LevelSelection>();
    eng::Types::Register<MenuUIManager>();
}
