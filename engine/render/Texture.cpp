/*
 * Makes textures from pixels, from image files or over a live glyph atlas, and gives each its own
 * id. Load passes decoded files to FromImage and keeps the outcome in one shared map. Nothing is
 * uploaded here; only the destructor calls the GL backend.
 */
#include "engine/render/Texture.h"

#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlyphAtlas.h"

namespace eng {
namespace {

std::unordered_map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

uint32_t g_nextTextureId = 0;

}  // namespace

Texture::Texture() : id_(++g_nextTextureId) {}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, std::string name) {
    if (!image.Valid()) {
        Log::Line("Texture '" + name + "': not a valid picture (" + std::to_string(image.width) + "x" +
                  std::to_string(image.height) + ")");
        return nullptr;
    }
    // The constructor is private, so make_shared can't call it.
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = std::move(name);
    t->image_ = image;
    t->width_ = image.width;
    t->height_ = image.height;
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string file = !path.empty() && path[0] == '/' ? path : Resources::ContentRoot() + "/textures/" + path;
    std::string error;
    std::shared_ptr<Texture> t;
    if (path.empty()) {
        Log::Line("Texture: empty path");
    } else if (auto image = LoadImageFile(file, &error)) {
        t = FromImage(*image, path);
    } else {
        Log::Line("Texture '" + path + "' couldn't be loaded from " + file + ": " + error);
    }
    // The key is the path as passed, so a relative and an absolute spelling of one file give two
    // textures.
    cache[path] = t;
    return t;
}

void Texture::ClearCache() { Cache().clear(); }

std::shared_ptr<Texture> Texture::FromAtlas(GlyphAtlas& atlas) {
    std::shared_ptr<Texture> t(new Texture());
    t->name_ = "glyph atlas";
    t->atlas_ = &atlas;
    t->wrap = Wrap::Clamp;
    return t;
}

Texture::~Texture() {
    // With no active backend the call is skipped, so a texture can be destroyed headless.
    if (auto* gl = GlBackend::Active()) gl->ForgetTexture(*this);
}

// An atlas can grow, so its size is read live; width_ and height_ stay 0 for such a texture.
int Texture::width() const { return atlas_ ? atlas_->Width() : width_; }
int Texture::height() const { return atlas_ ? atlas_->Height() : height_; }

}  // namespace eng
