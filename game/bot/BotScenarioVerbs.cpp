/*
 * Registers with the scenario runner a step that sends a message to the enemy the bot is fighting,
 * and a condition on how far away that enemy is. Each comes with a check of its arguments and a
 * body, and both return an empty string for success or else the text to report.
 */
#include "game/bot/BotScenarioVerbs.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/host/ScenarioRunner.h"
#include "game/bot/AutoPlayer.h"

using namespace eng;
using S = ScenarioRunner;
using Args = std::vector<std::string>;

namespace {
bool Metres(const std::string& text, float& out) {
    // The whole text has to be one number: 12m stops at the m and fails, and -1, inf and nan are
    // turned down too.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out) && out >= 0.0f;
}
}  // namespace

void AddBotScenarioVerbs() {
    S::AddVerb("bot-target",
        [](const Args& a) { return a.size() >= 2 ? std::string() : std::string("bot-target <message> [<text>]"); },
        [](const S::Step& s) -> std::string {
            GameObject* enemy = AutoPlayer::Get().enemy();
            if (!enemy) return "the bot fights no enemy now";
            if (s.args.size() > 2) enemy->SendMessage(s.args[1], std::string(s.RestAfter(2)));
            else enemy->SendMessage(s.args[1]);
            return "";
        });
    S::AddCondition("bot-target-within",
        [](const Args& a) {
            float m = 0;
            return a.size() == 2 && Metres(a[1], m) ? std::string() : std::string("bot-target-within <metres>");
        },
        [](const Args& a) -> std::string {
            float metres = 0;
            // The argument check uses this same parser, so the result is not looked at again.
            Metres(a[1], metres);
            float d = AutoPlayer::Get().enemyDistance();
            // A negative distance stands for no enemy, and would otherwise pass as very close.
            if (d < 0) return "the bot fights no enemy";
            return d <= metres ? "" : "its enemy is " + std::to_string(d) + " m away";
        });
}
