#include "engine/content/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace eng {
namespace fs = std::filesystem;

// ---- resources ---------------------------------------------------------------------------

namespace {
struct ResourceState {
    std::string root;
    std::unordered_map<std::string, std::shared_ptr<const Prefab>> prefabs;
    Json sceneSettings = Json::object();
};
ResourceState& R() {
    static ResourceState s;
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
        return Json::parse(ss.str(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        Log::Error(file + ": not valid JSON: " + e.what());
        return std::nullopt;
    }
}
}  // namespace

std::string Resources::DefaultContentRoot() {
    if (const char* env = std::getenv("PRECINCT_CONTENT"); env && *env) return env;
    // An installed copy: <prefix>/bin/precinct reads <prefix>/share/precinct, wherever
    // it is started from. The build tree has no such folder and reads the source tree.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = (exe.parent_path() / PRECINCT_CONTENT_FROM_PROGRAM).lexically_normal();
        if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed.string();
    }
    return std::string(PRECINCT_SOURCE_DIR) + "/content";
}

void Resources::SetContentRoot(std::string dir) {
    R().root = std::move(dir);
    ClearCache();
}
const std::string& Resources::ContentRoot() { return R().root; }
void Resources::ClearCache() { R().prefabs.clear(); }

std::shared_ptr<const Prefab> Resources::Load(std::string_view path) {
    auto& r = R();
    std::string key(path);
    if (auto it = r.prefabs.find(key); it != r.prefabs.end()) return it->second;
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
    return ReadJsonFile(R().root + "/" + rel, false);
}

bool Resources::Exists(std::string_view relativePath) {
    std::string rel(relativePath);
    return rel.find("..") == std::string::npos && fs::exists(R().root + "/" + rel);
}

// ---- building objects --------------------------------------------------------------------

namespace {

// The name an object entry gives, or the default one; a "name" that is not text is reported
// where the object is built.
std::string ObjectName(const Json& node) {
    if (!node.is_object()) return "?";
    auto it = node.find("name");
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}

// Builds one file's objects: creates them all, then resolves references.
class Builder : public ReadContext {
public:
    Builder(std::string source, bool sceneMode) : source_(std::move(source)), sceneMode_(sceneMode) {}

    GameObject* Build(const Json& node, Transform* parent, const std::string& objectPath, int depth = 0) {
        if (!node.is_object()) {
            Error(objectPath, "", "an object entry must be a JSON object");
            return nullptr;
        }
        if (depth > 64) {
            Error(objectPath, "", "objects nest too deep (a prefab that contains itself?)");
            return nullptr;
        }
        GameObject* go = nullptr;
        if (node.contains("prefab")) {
            const Json& pj = node["prefab"];
            if (!pj.is_string()) {
                Error(objectPath, "prefab", "expected a resource path");
                return nullptr;
            }
            auto prefab = Resources::Load(pj.get<std::string>());
            if (!prefab) {
                Error(objectPath, "prefab", "no prefab '" + pj.get<std::string>() + "'");
                return nullptr;
            }
            // The nested prefab resolves its own references with its own root.
            Builder inner(prefab->file, false);
            go = inner.BuildRoot(prefab->root, parent, depth + 1);
            if (!go) return nullptr;
        } else {
            go = GameObject::Create(ObjectName(node));
            if (parent) go->transform()->SetParent(parent, false);
        }
        std::string path = objectPath.empty() ? go->name : objectPath;
        if (node.contains("name")) {
            if (node["name"].is_string()) go->name = node["name"].get<std::string>();
            else Error(path, "name", "expected text");
        }
        if (objectPath.empty()) path = go->name;
        if (roots_.empty() || !parent) roots_.push_back(go);
        ApplyObjectFields(go, node, path);
        if (node.contains("components")) {
            const Json& comps = node["components"];
            if (!comps.is_array()) {
                Error(path, "components", "expected a list");
            } else {
                for (const Json& cj : comps) ApplyComponent(go, cj, path);
            }
        }
        if (node.contains("children")) {
            const Json& kids = node["children"];
            if (!kids.is_array()) {
                Error(path, "children", "expected a list");
            } else {
                for (const Json& k : kids) {
                    Build(k, go->transform(), path + "/" + ObjectName(k), depth + 1);
                }
            }
        }
        // Inactive last, so children are parented before activation state settles.
        if (node.contains("active")) {
            if (node["active"].is_boolean()) go->SetActive(node["active"].get<bool>());
            else Error(path, "active", "expected true or false");
        }
        return go;
    }

    GameObject* BuildRoot(const Json& node, Transform* parent, int depth = 0) {
        GameObject* go = nullptr;
        Guarded([&] {
            go = Build(node, parent, "", depth);
            if (go) root_ = go;
            Finish();
        });
        return go;
    }

    // Every read above checks the JSON type first. Should one be missed (a field codec
    // added later), the JSON library's exception stops here, reported with the file,
    // instead of ending the game; what was built so far stays.
    template <class Fn>
    void Guarded(Fn&& fn) {
        try {
            fn();
        } catch (const Json::exception& e) {
            Log::Line(source_ + ": " + (current_.empty() ? std::string("(root)") : current_) +
                      ": cannot be read: " + e.what());
            current_.clear();
        }
    }

    void Finish() {
        // References resolve once every object exists; a deferred step may defer more.
        while (!deferred_.empty()) {
            auto steps = std::move(deferred_);
            deferred_.clear();
            for (auto& [where, fn] : steps) {
                current_ = where;
                fn();
            }
        }
        current_.clear();
    }

    GameObject* ResolvePath(const std::string& path, std::string& error) override {
        GameObject* found = nullptr;
        if (!path.empty() && path[0] == '#') {
            // "#index.generation": a live object outside a copied tree (see Writer).
            auto dot = path.find('.');
            if (dot != std::string::npos) {
                ObjectId id{static_cast<uint32_t>(std::strtoul(path.c_str() + 1, nullptr, 10)),
                            static_cast<uint32_t>(std::strtoul(path.c_str() + dot + 1, nullptr, 10))};
                found = dynamic_cast<GameObject*>(Object::Resolve(id));
            }
        } else if (sceneMode_) {
            auto slash = path.find('/');
            std::string head = path.substr(0, slash);
            for (GameObject* r : roots_) {
                if (!r || r->transform()->parent() || r->name != head) continue;
                if (slash == std::string::npos) { found = r; break; }
                if (Transform* t = r->transform()->Find(path.substr(slash + 1))) { found = t->gameObject(); break; }
            }
        } else if (root_ || !roots_.empty()) {
            GameObject* root = root_ ? root_ : roots_.front();
            if (path == "." || path.empty()) found = root;
            else if (Transform* t = root->transform()->Find(path)) found = t->gameObject();
        }
        if (!found) error = "broken reference: no object at path '" + path + "'";
        return found;
    }

    void Defer(std::function<void()> fn) override { deferred_.emplace_back(current_, std::move(fn)); }
    void ReportError(const std::string& message) override { Log::Error(source_ + ": " + current_ + ": " + message); }

private:
    void Error(const std::string& objectPath, const std::string& field, const std::string& message) {
        std::string where = objectPath.empty() ? "(root)" : objectPath;
        Log::Error(source_ + ": " + where + (field.empty() ? "" : ": " + field) + ": " + message);
    }

    void ApplyObjectFields(GameObject* go, const Json& node, const std::string& path) {
        if (node.contains("tag")) {
            if (node["tag"].is_string()) go->tag = node["tag"].get<std::string>();
            else Error(path, "tag", "expected text");
        }
        if (node.contains("layer")) {
            const Json& l = node["layer"];
            if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) go->layer = l.get<int>();
            else Error(path, "layer", "expected a layer number 0..31");
        }
        if (node.contains("transform")) {
            const Json& t = node["transform"];
            if (!t.is_object()) {
                Error(path, "transform", "expected an object");
                return;
            }
            std::string e;
            for (auto& [key, value] : t.items()) {
                float v[3];
                if (!codec::ReadFloats(value, v, 3, e)) {
                    Error(path, "transform." + key, e);
                    continue;
                }
                Vector3 vec{v[0], v[1], v[2]};
                if (key == "position") go->transform()->SetLocalPosition(vec);
                else if (key == "rotation") go->transform()->SetLocalEulerAngles(vec);
                else if (key == "scale") go->transform()->SetLocalScale(vec);
                else Error(path, "transform." + key, "unknown field (position, rotation, scale)");
            }
        }
    }

    void ApplyComponent(GameObject* go, const Json& cj, const std::string& path) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(path, "components", "each component needs a \"type\"");
            return;
        }
        std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* info = Types::Find(typeName);
        if (!info) {
            Error(path, typeName, "unknown component type '" + typeName + "'");
            return;
        }
        Component* c = nullptr;
        for (const auto& existing : go->components())
            if (std::type_index(typeid(*existing)) == info->type) { c = existing.get(); break; }
        if (!c) c = info->add(go);
        if (!c) {
            Error(path, typeName, "could not be added");
            return;
        }
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean()) c->SetEnabled(value.get<bool>());
                else Error(path, typeName + ".enabled", "expected true or false");
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                Error(path, typeName + "." + key, "unknown field");
                continue;
            }
            std::string e;
            current_ = path + ": " + typeName + "." + key;
            Guarded([&] {
                if (!f->read(c, value, *this, e)) Error(path, typeName + "." + key, e);
            });
            current_.clear();
        }
    }

    std::string source_;
    bool sceneMode_;
    GameObject* root_ = nullptr;
    std::vector<GameObject*> roots_;
    std::vector<std::pair<std::string, std::function<void()>>> deferred_;
    std::string current_;
};

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    Runtime::ActivationScope scope;
    Builder b(prefab.file, false);
    return b.BuildRoot(prefab.root, parent);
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
    Builder b(source, false);
    return b.BuildRoot(object, parent);
}

// ---- writing objects ---------------------------------------------------------------------

namespace {
class Writer : public WriteContext {
public:
    explicit Writer(GameObject* root) : root_(root) {}
    std::string PathOf(const GameObject* object) override {
        if (!object) return "";
        if (object == root_) return ".";
        std::vector<std::string> parts;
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
    Json Write(GameObject* go) {
        Json j = Json::object();
        j["name"] = go->name;
        if (!go->activeSelf()) j["active"] = false;
        if (go->tag != "Untagged") j["tag"] = go->tag;
        if (go->layer != 0) j["layer"] = go->layer;
        Transform* t = go->transform();
        Vector3 p = t->localPosition(), e = t->localEulerAngles(), s = t->localScale();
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
    Json j = Serialize(original);
    GameObject* copy = InstantiateJson(j, "copy of " + original->name, parent);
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
    R().sceneSettings = j->contains("settings") && (*j)["settings"].is_object() ? (*j)["settings"] : Json::object();
    const Json& objects = j->contains("objects") ? (*j)["objects"] : Json::array();
    if (!objects.is_array()) {
        Log::Error(file + ": objects: expected a list");
        return false;
    }
    Builder b(file, true);
    b.Guarded([&] {
        for (const Json& o : objects) b.Build(o, nullptr, ObjectName(o));
        b.Finish();
    });
    return true;
}
}  // namespace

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

const Json& ActiveSceneSettings() { return R().sceneSettings; }

}  // namespace eng
