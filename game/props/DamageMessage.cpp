/*
 * Converts a damage message's argument to a finite float; damage is meaningful only on a true
 * return, as a rejected value may already be stored in it.
 */
#include "game/props/DamageMessage.h"

#include <charconv>
#include <cmath>
#include <string>

bool DamageFromMessage(std::string_view message, const std::any& argument, float& damage) {
    if (message != "ApplyDamage") return false;
    if (auto* f = std::any_cast<float>(&argument)) damage = *f;
    else if (auto* d = std::any_cast<double>(&argument)) damage = float(*d);
    else if (auto* i = std::any_cast<int>(&argument)) damage = float(*i);
    else if (auto* s = std::any_cast<std::string>(&argument)) {
        const char* end = s->data() + s->size();
        auto [ptr, ec] = std::from_chars(s->data(), end, damage);
        // The whole text must parse: "100" passes, "100hp" is refused.
        if (ec != std::errc() || ptr != end) return false;
    } else
        return false;
    return std::isfinite(damage);
}
