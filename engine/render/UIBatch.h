#pragma once
// 2D draw list for screen-space UI, filled by engine/ui each frame and drawn by the
// renderer after the 3D cameras. Coordinates are screen pixels, origin bottom-left, y up.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Texture;  // GPU texture owned by the renderer (engine/render/Texture.h)

struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

// One run of quads that share a texture and a clip rectangle.
struct UIDrawCommand {
    const Texture* texture = nullptr;  // null: plain colour (white texel)
    bool alphaTexture = false;         // true for the glyph atlas (coverage in one channel)
    Rect clip{};                       // scissor in screen pixels; width 0 means none
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UIBatch {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Adds a quad given its corners in the order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const UIVertex (&corners)[4], const Texture* texture, bool alphaTexture, const Rect& clip) {
        if (commands.empty() || commands.back().texture != texture || commands.back().alphaTexture != alphaTexture ||
            !(commands.back().clip == clip)) {
            commands.push_back({texture, alphaTexture, clip, static_cast<uint32_t>(indices.size()), 0});
        }
        auto base = static_cast<uint32_t>(vertices.size());
        for (const auto& v : corners) vertices.push_back(v);
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
        commands.back().indexCount += 6;
    }

    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
};

}  // namespace eng
