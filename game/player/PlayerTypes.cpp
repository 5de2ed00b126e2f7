/*
 * Hands the player's components and its HUD read-outs to the engine's type registry, one call per
 * class. Each class's header is included because Register is instantiated with the class itself,
 * so a new type needs both lines.
 */
#include "game/player/PlayerTypes.h"

#include "engine/content/Reflect.h"
#include "game/player/AmmoText.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/PainFade.h"
#include "game/player/SmoothMouseLook.h"
#include "game/player/WarmupText.h"
#include "game/player/WaveText.h"

void RegisterPlayerTypes() {
    eng::Types::Register<FPSPlayer>();
    eng::Types::Register<FPSRigidBodyWalker>();
    eng::Types::Register<SmoothMouseLook>();
    eng::Types::Register<CameraControl>();
    eng::Types::Register<PainFade>();
    eng::Types::Register<AmmoText>();
    eng::Types::Register<WaveText>();
    eng::Types::Register<WarmupText>();
}
