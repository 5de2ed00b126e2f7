#include "engine/render/Sprites.h"

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Sprite>> c;
    return c;
}
}  // namespace

std::shared_ptr<Sprite> Sprites::Load(std::string_view path) {
    std::string key(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (key.find("..") != std::string::npos) {
        Log::Line("Sprites: refusing a path that leaves the content folder: " + key);
    } else {
        std::string base = Resources::ContentRoot() + "/textures/" + key;
        std::string file;
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            if (std::filesystem::exists(base + ext)) { file = key + ext; break; }
        if (file.empty()) Log::Line("Sprites: no picture '" + key + "' under " + Resources::ContentRoot() + "/textures");
        else sprite = Sprite::FromTexture(Texture::Load(file), key);
    }
    cache[key] = sprite;  // a missing picture is reported once
    return sprite;
}

void Sprites::ClearCache() { Cache().clear(); }

}  // namespace eng
