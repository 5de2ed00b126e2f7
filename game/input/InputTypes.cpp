/*
 * Passes InputControl and GameButton to the engine's type registry in one call.
 */
#include "game/input/InputTypes.h"

#include "engine/content/Reflect.h"
#include "game/input/GameButton.h"
#include "game/input/InputControl.h"

void RegisterInputTypes() {
    eng::Types::Register<InputControl>();
    eng::Types::Register<GameButton>();
}
