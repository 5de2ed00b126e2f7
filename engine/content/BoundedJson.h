#pragma once
// JSON from outside the game (the phone host's messages). The text is measured before it is
// parsed: a body longer than `maxBytes` or nested deeper than `maxDepth` is refused, so the
// value the caller gets can be dumped, copied, compared and destroyed without recursing
// deeper than `maxDepth` (those walks of the JSON library recurse once a level).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonLimits {
    size_t maxBytes;
    int maxDepth;  // a scalar is depth 0, {"a": 1} depth 1, {"a": [1]} depth 2
};

// The parsed value, or nullopt with `why` ("... is not JSON", "... nested deeper than ...").
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, const JsonLimits& limits, std::string& why);

// The deepest nesting of objects and lists in the text (brackets inside strings do not
// count); stops counting once it passes `stopAbove`. Unbalanced text is the parser's business.
int JsonNesting(std::string_view text, int stopAbove);

}  // namespace eng
