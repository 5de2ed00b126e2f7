/*
 * Resolves an extensionless picture path to a shared sprite and lets content fields store that
 * path. Read goes through Load, which keeps its outcome in a map keyed by the path as given. Load
 * names the sprite with that key, so Write puts back the string Read was given.
 */
#include "engine/render/Sprites.h"
#include "engine/render/SpriteField.h"

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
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
        // Texture::Load adds the textures folder itself, so it gets the relative file with its
        // extension, while the sprite is named by the bare key.
        if (file.empty()) Log::Line("Sprites: no picture '" + key + "' under " + Resources::ContentRoot() + "/textures");
        else sprite = Sprite::FromTexture(Texture::Load(file), key);
    }
    cache[key] = sprite;  // a missing picture is reported once
    return sprite;
}

// Textures stay in their own cache, so a later Load can make a new sprite over the same texture.
void Sprites::ClearCache() { Cache().clear(); }

bool FieldCodec<std::shared_ptr<Sprite>>::Read(const Json& j, std::shared_ptr<Sprite>& v, std::string& e) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { e = "expected a picture path or null, found " + codec::TypeOfJson(j); return false; }
    v = Sprites::Load(j.get<std::string>());
    if (!v) { e = "no picture '" + j.get<std::string>() + "'"; return false; }
    return true;
}

Json FieldCodec<std::shared_ptr<Sprite>>::Write(const std::shared_ptr<Sprite>& v, WriteContext&) {
    if (!v) return nullptr;
    return v->name;
}

}  // namespace eng
