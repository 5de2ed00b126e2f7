#pragma once
// Reading locale settings from the environment. Detection takes the environment as a
// function so tests can hand in a table instead of mutating the real process env.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Returns the variable's value, or nothing when it is unset.
using EnvReader = std::function<std::optional<std::string>(std::string_view name)>;

// Reads the real process environment.
EnvReader ProcessEnvironment();

// The value of the first variable in `names` that is set and not empty.
std::optional<std::string> FirstSetVariable(const EnvReader& env, std::initializer_list<std::string_view> names);

// Drops the encoding and modifier of a POSIX locale name and trims it:
// "zh_CN.UTF-8@pinyin" -> "zh_CN". Case and separators are kept.
std::string BareLocaleName(std::string_view name);

}  // namespace eng
