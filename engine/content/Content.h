#pragma once
// Prefabs and scenes from JSON files under content/.
//
// An object is written as
//   { "name": "Play", "active": true, "tag": "Untagged", "layer": 5,
//     "transform": { "position": [0,0,0], "rotation": [0,0,0], "scale": [1,1,1] },
//     "components": [ { "type": "Image", "color": "#ffcc00" }, ... ],
//     "children": [ ... ] }
// or as an instance of another prefab with changes:
//   { "prefab": "UI/Items/LevelButton", "name": "Level3", "components": [ { "type": "Text", "text": "3" } ] }
// A component entry sets the fields it names; on a prefab instance it changes the
// component of that type (adding one when missing). A RectTransform entry replaces the
// plain transform.
//
// References are paths: in a prefab, from its root ("." is the root, "Content/Play" a
// descendant); in a scene, starting with a root object's name. "path:Type" names a
// component of the object at that path.
//
// Problems (unknown type, unknown field, bad value, broken path) are logged with the
// file, the object path and the field, and the rest is still built. A prefab is decoded
// once (PrefabPlan), on its first instantiation, and its decoding problems are logged
// then; broken references are logged by every instantiation.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflect.h"

namespace eng {

class PrefabPlan;

class Prefab {
public:
    std::string path;  // the resource path, e.g. "UI/MainPanel"
    std::string file;  // the file it came from
    Json root;
    // What every instance is built from: `root` decoded on first use.
    const PrefabPlan& Plan() const;

private:
    mutable std::shared_ptr<const PrefabPlan> plan_;
};

class Resources {
public:
    // The content folder; DefaultContentRoot() until set.
    static void SetContentRoot(std::string dir);
    static const std::string& ContentRoot();
    // $PRECINCT_CONTENT when set; else the installed content beside the running program
    // (<prefix>/share/precinct for <prefix>/bin/precinct) when it is there; else the
    // source tree's content/.
    static std::string DefaultContentRoot();

    // content/prefabs/<path>.json, cached; null (and a log line) when missing or unreadable.
    static std::shared_ptr<const Prefab> Load(std::string_view path);
    // Any JSON data file under content/ ("weapons.json", "levels/level1.json").
    static std::optional<Json> LoadJson(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    static void ClearCache();
};

// Builds a prefab; its root becomes a child of `parent` (keeping its local layout).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent = nullptr);
// A copy of `original` and its children with their components and their current field
// values (taken straight from the live components, never through text). References
// inside the copied tree point into the copy; references outside stay as they were.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

// Builds objects from JSON text (tests use this for small fixtures). `source` names the
// origin in error messages.
GameObject* InstantiateJson(const Json& object, const std::string& source, Transform* parent = nullptr);

// Writes an object tree in the file format above; references to objects outside the
// tree are written as "#index.generation" tokens, which InstantiateJson resolves.
Json Serialize(GameObject* root);

// Scenes: content/scenes/build.json lists scene names in build order; each scene is
// content/scenes/<Name>.json: { "settings": {...}, "objects": [ ... ] }.
// Installs the build list and the loader into SceneManager.
bool InstallSceneContent();
// The "settings" object of the scene loaded last (navigation bake reads it).
const Json& ActiveSceneSettings();

}  // namespace eng
