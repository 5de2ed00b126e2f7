/*
 * Turns JSON files under the content root into prefabs, scenes and live objects, and writes live
 * objects back to JSON. Resources::Load reads and caches a prefab; Instantiate builds its plan on
 * first use and reuses it afterwards. Copying a live object and loading a scene also go through a
 * PrefabPlan, so all building shares one path. InstallSceneContent must run before SceneManager
 * can load scenes by this route, as it supplies the build list and the loader. The root, the
 * prefab cache and the current scene's settings live in one shared state reached through R().
 */
#include "engine/content/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/content/FieldCodecs.h"
#include "engine/content/PrefabPlan.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace eng {
namespace fs = std::filesystem;

// ---- resources ---------------------------------------------------------------------------

namespace {
// Prefabs are keyed by the path passed to Load, relative to root, so the cache is only valid for
// the current root.
struct ResourceState {
    std::string root;
    std::unordered_map<std::string, std::shared_ptr<const Prefab>> prefabs;
    Json sceneSettings = Json::object();
};
ResourceState& R() {
    static ResourceState s;
    // The default is looked up on first use, and again if the root was set to an empty string.
    if (s.root.empty()) s.root = Resources::DefaultContentRoot();
    return s;
}

std::optional<Json> ReadJsonFile(const std::string& file, bool quietIfMissing) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (!quietIfMissing) Log::Error(file + ": cannot be opened");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        // The last two arguments turn on exceptions, which the handler below logs with the file
        // name, and let the parser skip comments.
        return Json::parse(ss.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        Log::Error(file + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}
}  // namespace

std::string Resources::DefaultContentRoot() {
    // The environment variable wins over both folders; set but empty, it counts as unset.
    if (const char* env = std::getenv("PRECINCT_CONTENT"); env && *env) return env;
    // An installed copy: <prefix>/bin/precinct reads <prefix>/share/precinct, wherever
    // it is started from. The build tree has no such folder and reads the source tree.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = (exe.parent_path() / PRECINCT_CONTENT_FROM_PROGRAM).lexically_normal();
        // The folder is used only if it holds the scene build list; otherwise, or if the link
        // could not be read, the source tree is used.
        if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed.string();
    }
    return std::string(PRECINCT_SOURCE_DIR) + "/content";
}

void Resources::SetContentRoot(std::string dir) {
    R().root = std::move(dir);
    // Cached prefabs came from the old root and must go. Those already handed out stay alive
    // through their shared_ptr.
    ClearCache();
}
const std::string& Resources::ContentRoot() { return R().root; }
void Resources::ClearCache() { R().prefabs.clear(); }

std::shared_ptr<const Prefab> Resources::Load(std::string_view path) {
    auto& r = R();
    std::string key(path);
    // Only successful loads are cached, so a missing or faulty file is tried again on the next
    // call.
    if (auto it = r.prefabs.find(key); it != r.prefabs.end()) return it->second;
    // Refuses two dots anywhere in the path, even inside a name such as "a..b".
    if (key.find("..") != std::string::npos) {
        Log::Error("Resources.Load: refusing a path that leaves the content folder: " + key);
        return nullptr;
    }
    std::string file = r.root + "/prefabs/" + key + ".json";
    if (!fs::exists(file)) {
        Log::Error("Resources.Load: no resource at '" + key + "' (" + file + ")");
        return nullptr;
    }
    auto j = ReadJsonFile(file, false);
    if (!j) return nullptr;
    auto p = std::make_shared<Prefab>();
    p->path = key;
    p->file = file;
    p->root = std::move(*j);
    r.prefabs[key] = p;
    return p;
}

std::optional<Json> Resources::LoadJson(std::string_view relativePath) {
    std::string rel(relativePath);
    if (rel.find("..") != std::string::npos) {
        Log::Error("Resources.LoadJson: refusing a path that leaves the content folder: " + rel);
        return std::nullopt;
    }
    // Not cached: each call reads the file again.
    return ReadJsonFile(R().root + "/" + rel, false);
}

bool Resources::Exists(std::string_view relativePath) {
    std::string rel(relativePath);
    return rel.find("..") == std::string::npos && fs::exists(R().root + "/" + rel);
}

// ---- building objects --------------------------------------------------------------------

const PrefabPlan& Prefab::Plan() const {
    // Kept with the prefab, so every holder of the cached prefab shares one plan and the JSON is
    // worked through once.
    if (!plan_) plan_ = std::make_shared<const PrefabPlan>(PrefabPlan::FromJson(root, file, false));
    return *plan_;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    // A named local, so the scope stays open until Build has returned.
    Runtime::ActivationScope scope;
    return prefab.Plan().Build(parent);
}

GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is missing");
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

GameObject* InstantiateJson(const Json& object, const std::string& source, Transform* parent) {
    Runtime::ActivationScope scope;
    return PrefabPlan::FromJson(object, source, false).Build(parent);
}

// ---- writing objects ---------------------------------------------------------------------

namespace {
class Writer : public WriteContext {
public:
    explicit Writer(GameObject* root) : root_(root) {}
    // References inside the copied tree are written relative to its root, so they can resolve to
    // the copy's own objects.
    std::string PathOf(const GameObject* object) override {
        if (!object) return "";
        if (object == root_) return ".";
        std::vector<std::string> parts;
        // Climbs to the root collecting names, then joins them in reverse: a barrel under gun
        // under the root gives "gun/barrel". The root's own name is left out, and the root itself
        // is ".".
        for (const Transform* t = object->transform(); t; t = t->parent()) {
            if (t == root_->transform()) {
                std::string p;
                for (auto it = parts.rbegin(); it != parts.rend(); ++it) p += (p.empty() ? "" : "/") + *it;
                return p;
            }
            parts.push_back(t->gameObject()->name);
        }
        // Not inside the tree: the copy keeps pointing at the original object.
        return "#" + std::to_string(object->GetInstanceID().index) + "." + std::to_string(object->GetInstanceID().generation);
    }
    // Writes the object and recurses into its children. Values equal to a default, such as an
    // active object or layer 0, are left out to keep the JSON short.
    Json Write(GameObject* go) {
        Json j = Json::object();
        j["name"] = go->name;
        if (!go->activeSelf()) j["active"] = false;
        if (go->tag != "Untagged") j["tag"] = go->tag;
        if (go->layer != 0) j["layer"] = go->layer;
        Transform* t = go->transform();
        Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
        // Reads three floats starting at x, so it depends on x, y and z being adjacent in Vector3.
        j["transform"] = {{"position", codec::WriteFloats(&p.x, 3)},
                          {"rotation", codec::WriteFloats(&e.x, 3)},
                          {"scale", codec::WriteFloats(&s.x, 3)}};
        Json comps = Json::array();
        for (const auto& c : go->components()) {
            const TypeInfo* info = Types::Of(*c);
            if (!info) continue;  // transforms and unreflected helpers
            Json cj = Json::object();
            cj["type"] = info->name;
            if (!c->enabled()) cj["enabled"] = false;
            // The writer passes itself along so that fields holding object references can call
            // PathOf.
            for (const auto& f : info->fields) cj[f.name] = f.write(c.get(), *this);
            comps.push_back(std::move(cj));
        }
        if (!comps.empty()) j["components"] = std::move(comps);
        if (t->childCount() > 0) {
            Json kids = Json::array();
            for (int i = 0; i < t->childCount(); ++i) kids.push_back(Write(t->GetChild(i)->gameObject()));
            j["children"] = std::move(kids);
        }
        return j;
    }

private:
    GameObject* root_;
};

}  // namespace

Json Serialize(GameObject* root) {
    Writer w(root);
    return w.Write(root);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original object is missing");
        return nullptr;
    }
    Runtime::ActivationScope scope;
    GameObject* copy = PrefabPlan::FromObject(original, "copy of " + original->name).Build(parent);
    // Renamed after building: "Crate" becomes "Crate(Clone)", and a copy of that gains a second
    // suffix.
    if (copy) copy->name = original->name + "(Clone)";
    return copy;
}

// ---- scenes ------------------------------------------------------------------------------

namespace {
bool LoadSceneFile(const std::string& name) {
    std::string file = R().root + "/scenes/" + name + ".json";
    auto j = ReadJsonFile(file, false);
    if (!j) return false;
    if (!j->is_object()) {
        Log::Error(file + ": a scene must be a JSON object with \"objects\"");
        return false;
    }
    // Set before any object is built, so code that runs during the build sees the new scene's
    // settings. Missing settings become an empty object, so the previous scene's do not linger.
    R().sceneSettings = j->contains("settings") && (*j)["settings"].is_object() ? (*j)["settings"] : Json::object();
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function. A scene without "objects" is treated as empty.
    const Json& objects = j->contains("objects") ? (*j)["objects"] : Json::array();
    if (!objects.is_array()) {
        Log::Error(file + ": objects: expected a list");
        return false;
    }
    PrefabPlan::FromJson(objects, file, true).Build(nullptr);
    return true;
}
}  // namespace

// All names are checked before SceneManager is touched, so a faulty list leaves its build list and
// loader as they were.
bool InstallSceneContent() {
    std::string file = R().root + "/scenes/build.json";
    auto j = ReadJsonFile(file, false);
    if (!j || !j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        Log::Error(file + ": expected { \"scenes\": [ names in build order ] }");
        return false;
    }
    std::vector<std::string> names;
    for (const Json& n : (*j)["scenes"]) {
        if (!n.is_string()) {
            Log::Error(file + ": scenes: every entry must be a scene name");
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    SceneManager::SetBuildList(std::move(names));
    SceneManager::SetLoader(LoadSceneFile);
    return true;
}

// Refers to the shared state, whose contents the next scene load replaces; copy whatever must
// outlast the scene.
const Json& ActiveSceneSettings() { return R().sceneSettings; }

}  // namespace eng
