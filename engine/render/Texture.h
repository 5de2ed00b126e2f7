#pragma once
// A picture for meshes and UI. The pixels stay on the CPU (textures can be made headless
// and in tests, and survive a new GL context); the renderer uploads them on first use.
//
// Texture coordinates:
//   - picture textures (FromImage, Load): v = 0 is the BOTTOM row of the picture (rows
//     are flipped on upload), so a quad with uv (0,0) at its lower-left corner and (1,1)
//     at its upper-right shows the picture upright, in the UI and on meshes alike;
//   - atlas textures (FromAtlas): v = 0 is the atlas's first row, the convention
//     GlyphAtlas and TextLayout already use; coverage sits in one channel
//     (draw with UIDrawCommand::alphaTexture = true).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Image.h"

namespace eng {

class GlyphAtlas;

class Texture {
public:
    enum class Filter { Bilinear, Point };
    enum class Wrap { Repeat, Clamp };

    // Takes a copy of a valid RGBA picture; null (with a log line) for an invalid one.
    static std::shared_ptr<Texture> FromImage(const Image& image, std::string name = {});
    // A PNG or JPEG under content/textures/ ("Walls/brick.png"); absolute paths are read
    // as they are. Cached by path, failures too: a missing file logs one line and every
    // later call returns null at once.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static void ClearCache();
    // Follows a glyph atlas: re-uploaded (only the changed rows, when the atlas did not
    // grow) whenever GlyphAtlas::Version() moves. The atlas must outlive the texture.
    static std::shared_ptr<Texture> FromAtlas(GlyphAtlas& atlas);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const;
    int height() const;
    const std::string& name() const { return name_; }
    bool isAtlas() const { return atlas_ != nullptr; }
    // Unique for the process, in the order textures were made (the renderer sorts by it).
    uint32_t id() const { return id_; }

    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Repeat;  // Clamp for atlases

private:
    friend class GlBackend;
    Texture();

    std::string name_;
    Image image_;                  // picture pixels
    int width_ = 0, height_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    uint32_t id_;

    // GPU side, managed by the backend. The epoch tells a name from a context that has
    // since been closed, which must not be deleted or used.
    mutable unsigned glName_ = 0;
    mutable uint64_t glEpoch_ = 0;
    mutable uint64_t uploadedVersion_ = 0;
    mutable int uploadedHeight_ = 0;
};

}  // namespace eng
