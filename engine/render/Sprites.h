#pragma once
// Pictures from content/textures/<path>.png (or .jpg), decoded once and shared.
#include <memory>
#include <string_view>

#include "engine/render/Sprite.h"

namespace eng {

class Sprites {
public:
    // Null (and one log line) when the picture is missing or does not decode.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    static void ClearCache();
};

}  // namespace eng
