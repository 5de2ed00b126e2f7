#pragma once
// A picture for the UI: a texture, the part of it shown and a pivot.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                  // in texture pixels, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    std::string name;

    int width() const { return static_cast<int>(rect.width); }
    int height() const { return static_cast<int>(rect.height); }

    // The whole texture, pivot at its centre; null for a null texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = "") {
        if (!texture) return nullptr;
        auto s = std::make_shared<Sprite>();
        s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        s->texture = std::move(texture);
        s->name = std::move(name);
        return s;
    }
    static std::shared_ptr<Sprite> FromImage(const Image& image, std::string name = "") {
        return FromTexture(Texture::FromImage(image, name), name);
    }
};

}  // namespace eng
