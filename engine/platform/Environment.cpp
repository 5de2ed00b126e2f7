/*
 * Supplies locale settings as plain strings: a getenv-backed reader, a search that works through
 * whichever reader it is handed, and a trimmer for locale names.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace eng {

EnvReader ProcessEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a zero byte, which getenv requires, hence the temporary
        // string.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> FirstSetVariable(const EnvReader& env, std::initializer_list<std::string_view> names) {
    if (!env) return std::nullopt;
    for (std::string_view name : names) {
        std::optional<std::string> value = env(name);
        if (value && !value->empty()) return value;
    }
    return std::nullopt;
}

std::string BareLocaleName(std::string_view name) {
    // Cutting comes before trimming, so blanks left before the dot go too: "en_US .UTF-8" gives
    // "en_US".
    size_t end = name.find_first_of(".@");
    if (end != std::string_view::npos) name = name.substr(0, end);
    const char* space = " \t\r\n";
    size_t first = name.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = name.find_last_not_of(space);
    return std::string(name.substr(first, last - first + 1));
}

}  // namespace eng
