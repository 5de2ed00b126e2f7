#pragma once
// A prefab, scene or live object tree decoded once into what building it takes: the
// objects in order, their types, and their field values already decoded. Every
// instance and every clone is built from a plan, with no JSON in between.
//
// Decoding reports content problems (with the file, the object path and the field)
// once, when the plan is made; what can only be known while building (a nested prefab
// that is missing, a broken reference) is reported by each build, as it happens.
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Reflect.h"

namespace eng {

class Transform;

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    // A content entry changes the object's component of its type when there is one; a
    // copy adds each of its components anew (an object may carry two of a type).
    bool addsNew = false;
    // In content order; a step without a field sets `enabled`.
    struct Step {
        const FieldInfo* field = nullptr;
        FieldValuePtr value;
        bool enabled = true;
    };
    std::vector<Step> steps;
};

struct NodePlan {
    int parent = -1;           // node number of the parent; -1 for a root of the plan
    std::string label;         // the object's part of the path in messages
    std::string prefab;        // an instance of this prefab, built first and then changed
    std::string name = "GameObject";
    bool setsName = false;     // a prefab instance keeps its own name unless this is set
    bool tooDeep = false;      // nested past the limit: reported, never built
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<Vector3> position, scale;
    std::optional<Quaternion> rotation;
    std::optional<bool> active;
    std::vector<ComponentPlan> components;
    std::vector<int> children;  // node numbers, in order
};

class PrefabPlan {
public:
    // Decodes a prefab's root object (`scene` false) or a scene's list of root objects.
    static PrefabPlan FromJson(const Json& objects, std::string source, bool scene);
    // A copy of a live object tree with its current field values.
    static PrefabPlan FromObject(GameObject* root, std::string source);

    // Builds the plan's objects; the first root is returned (null when it could not be
    // built). Prefab roots become children of `parent`, keeping their local layout.
    GameObject* Build(Transform* parent, int depth = 0) const;

    const std::string& source() const { return source_; }
    // The path of a node in messages ("Panel/Content/Play"). A prefab's root is called
    // by the name it was built with, when `built` (the objects by node) is given.
    std::string PathOf(int node, const std::vector<GameObject*>* built = nullptr) const;

private:
    friend class PlanBuilder;
    friend class PlanDecoder;
    std::string source_;
    bool scene_ = false;
    std::unique_ptr<std::pmr::monotonic_buffer_resource> captured_;  // a copy's field values
    std::vector<NodePlan> nodes_;  // parents before their children (and after captured_)
    std::vector<int> roots_;
};

}  // namespace eng
