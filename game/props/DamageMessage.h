#pragma once
// "ApplyDamage" as a message: scene content (a button's or a death's message list) and
// scenario steps hurt a prop by name, with the damage as a float, an int or a number in
// text ("message Props/Barrel ApplyDamage 100").
#include <any>
#include <string_view>

// The damage an "ApplyDamage" message carries; false for any other message or an
// argument that is no number (such a message is not answered).
bool DamageFromMessage(std::string_view message, const std::any& argument, float& damage);
