/*
 * Registers three figures of the bot's summary as named globals, each through a function that
 * fetches the summary anew when it is called.
 */
#include "game/bot/BotTypes.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Globals.h"
#include "game/bot/AutoPlayer.h"

void RegisterBotTypes() {
    static bool done = false;
    // Later calls stop here, so each name is registered once.
    if (done) return;
    done = true;
    using eng::Globals;
    Globals::Register("AutoPlayer.shots", [] { return eng::Json(AutoPlayer::Get().summary().shots); });
    Globals::Register("AutoPlayer.hits", [] { return eng::Json(AutoPlayer::Get().summary().hits); });
    Globals::Register("AutoPlayer.damageTaken", [] { return eng::Json(AutoPlayer::Get().summary().damageTaken); });
}
