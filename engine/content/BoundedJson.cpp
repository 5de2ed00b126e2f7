/*
 * Checks the size and bracket depth of a JSON text before parsing it, in that order, so an
 * oversized or too deeply nested text never reaches the parser.
 */
#include "engine/content/BoundedJson.h"

namespace eng {

int JsonNesting(std::string_view text, int stopAbove) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            // Records a new maximum and leaves at once if it is too deep: "[[[" with stopAbove 1
            // returns 2.
            if (++depth > deepest && (deepest = depth) > stopAbove) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, const JsonLimits& limits, std::string& why) {
    if (text.size() > limits.maxBytes) {
        why = std::to_string(text.size()) + " bytes is more than the " + std::to_string(limits.maxBytes) + " allowed";
        return std::nullopt;
    }
    if (JsonNesting(text, limits.maxDepth) > limits.maxDepth) {
        why = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a syntax error comes back as a discarded value.
    if (j.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    return j;
}

}  // namespace eng
