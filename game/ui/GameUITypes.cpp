/*
 * Registers the button, screen, music and language components once per process; later calls stop
 * at the flag. BasePanel itself is not listed, being abstract through its pure virtual Init.
 */
#include "game/ui/GameUITypes.h"

#include "game/ui/BasePanel.h"
#include "game/ui/BKMusic.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/LanguageTextComponent.h"

void RegisterGameUITypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<ButtonAnime>();
    eng::Types::Register<AdBtnAnime>();
    eng::Types::Register<AdaptScreen>();
    eng::Types::Register<BKMusic>();
    eng::Types::Register<LanguageManager>();
    eng::Types::Register<LanguageTextComponent>();
    eng::Types::Register<LanguageTextMeshComponent>();
    eng::Types::Register<LanguageImageComponent>();
}
