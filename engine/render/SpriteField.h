#pragma once
// Sprite fields in content files: the picture's path under content/textures ("Icons/Coin"),
// or null for none.
#include "engine/content/Reflect.h"
#include "engine/render/Sprites.h"

namespace eng {

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Read(const Json& j, std::shared_ptr<Sprite>& v, ReadContext&, std::string& e) {
        if (j.is_null()) { v = nullptr; return true; }
        if (!j.is_string()) { e = "expected a picture path or null, found " + codec::TypeOfJson(j); return false; }
        v = Sprites::Load(j.get<std::string>());
        if (!v) { e = "no picture '" + j.get<std::string>() + "'"; return false; }
        return true;
    }
    static Json Write(const std::shared_ptr<Sprite>& v, WriteContext&) {
        if (!v) return nullptr;
        return v->name;
    }
};

}  // namespace eng
