#pragma once
// Sprite fields in content files: the picture's path under content/textures ("Icons/Coin"),
// or null for none.
#include "engine/content/Reflect.h"
#include "engine/render/Sprites.h"

namespace eng {

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(const Json& j, std::shared_ptr<Sprite>& v, std::string& e);
    static Json Write(const std::shared_ptr<Sprite>& v, WriteContext&);
};

}  // namespace eng
