/*
 * Turns JSON entries or a live object tree into a plan, a flat list of nodes with decoded
 * component values, and builds objects from it. PlanDecoder fills a plan from JSON and TreeIndex
 * numbers a live tree for FromObject; PlanBuilder then makes the objects. Node numbers tie the
 * stages together, indexing both the plan's nodes and the builder's objects. A build has two
 * passes: create the objects and apply their values, then resolve the references once the whole
 * tree stands.
 */
#include "engine/content/PrefabPlan.h"

#include <algorithm>
#include <cstdlib>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Limits nesting inside one file and, through the depth handed to Build, across nested prefabs.
// Depths 0 to 64 are accepted and 65 is refused.
constexpr int kMaxDepth = 64;

// The name an object entry gives, or the default one; a "name" that is not text is
// reported where the entry is decoded.
std::string ObjectName(const Json& j) {
    auto it = j.find("name");
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
}
}  // namespace

// Climbs to the root and joins the labels, as in "Panel/Play". A scene root, or any root while
// decoding (built is null), goes by its label. During a prefab build the root goes by its live
// name, which may have changed, or "(root)" while it has not been created.
std::string PrefabPlan::PathOf(int node, const std::vector<GameObject*>* built) const {
    const NodePlan& n = nodes_[static_cast<size_t>(node)];
    if (n.parent >= 0) return PathOf(n.parent, built) + "/" + n.label;
    if (scene_ || !built) return n.label;
    const GameObject* root = (*built)[static_cast<size_t>(node)];
    return root ? root->name : "(root)";
}

// ---- decoding content ------------------------------------------------------------------------

class PlanDecoder {
public:
    explicit PlanDecoder(PrefabPlan& plan) : plan_(plan) {}

    // Decodes one object entry and its children; the node number, or -1 when the entry
    // is not an object at all.
    int Decode(const Json& j, int parent, int depth) {
        if (!j.is_object()) {
            // No node exists for this entry yet, so the place is given through its parent.
            std::string where = parent >= 0 ? plan_.PathOf(parent) + "/?" : plan_.scene_ ? "?" : "(root)";
            Report(where, "", "an object entry must be a JSON object");
            return -1;
        }
        // The node takes its number before its children are decoded, so a parent's number is lower
        // than its children's.
        const int index = static_cast<int>(plan_.nodes_.size());
        plan_.nodes_.emplace_back();
        Node(index).parent = parent;
        Node(index).label = ObjectName(j);
        if (depth > kMaxDepth) {
            // The node stays as a marker and its children are not read, which ends the recursion;
            // the builder reports it at each build.
            Node(index).tooDeep = true;
            return index;
        }
        if (auto it = j.find("prefab"); it != j.end()) {
            if (!it->is_string()) {
                Report(parent < 0 && !plan_.scene_ ? "(root)" : plan_.PathOf(index), "prefab", "expected a resource path");
                // Nothing has been decoded below this node yet, so it is still the last one and
                // can be removed without shifting other numbers.
                plan_.nodes_.pop_back();
                return -1;
            }
            Node(index).prefab = it->get<std::string>();
        }
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                Node(index).name = it->get<std::string>();
                Node(index).setsName = true;
            } else {
                Error(index, "name", "expected text");
            }
        }
        // A prefab's root is called by the name it is built with.
        if (parent < 0 && !plan_.scene_ && !Node(index).setsName && !Node(index).prefab.empty())
            if (auto inner = Resources::Load(Node(index).prefab); inner && inner->root.is_object())
                Node(index).label = ObjectName(inner->root);
        ObjectFields(index, j);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Error(index, "components", "expected a list");
            } else {
                for (const Json& cj : *it) DecodeComponent(index, cj);
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Error(index, "children", "expected a list");
            } else {
                for (const Json& k : *it) {
                    // The child's number is stored first because Decode can grow nodes_ and move
                    // it; the parent must be looked up again afterwards.
                    int child = Decode(k, index, depth + 1);
                    if (child >= 0) Node(index).children.push_back(child);
                }
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) Node(index).active = it->get<bool>();
            else Error(index, "active", "expected true or false");
        }
        return index;
    }

private:
    // Looks the node up afresh each time. A reference kept across a nested Decode would dangle
    // once nodes_ reallocates.
    NodePlan& Node(int index) { return plan_.nodes_[static_cast<size_t>(index)]; }
    void Report(const std::string& where, const std::string& field, const std::string& message) {
        Log::Error(plan_.source_ + ": " + where + (field.empty() ? "" : ": " + field) + ": " + message);
    }
    void Error(int index, const std::string& field, const std::string& message) {
        Report(plan_.PathOf(index), field, message);
    }

    void ObjectFields(int index, const Json& j) {
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) Node(index).tag = it->get<std::string>();
            else Error(index, "tag", "expected text");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Compared as long long before narrowing. Read straight as a 32-bit int, 4294967301
            // would wrap to 5 and pass as a valid layer.
            if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
                Node(index).layer = it->get<int>();
            else
                Error(index, "layer", "expected a layer number 0..31");
        }
        auto it = j.find("transform");
        // Without an entry the optionals stay unset, so a nested prefab keeps the position,
        // rotation and scale it was built with.
        if (it == j.end()) return;
        if (!it->is_object()) {
            Error(index, "transform", "expected an object");
            return;
        }
        for (auto& [key, value] : it->items()) {
            std::string e;
            Vector3 v;
            // The value is read before the key is checked, so an unknown key with a bad value is
            // reported for its value. Either way the other keys still take effect.
            if (!codec::ReadFloats(value, &v.x, 3, e)) {
                Error(index, "transform." + key, e);
                continue;
            }
            if (key == "position") Node(index).position = v;
            else if (key == "rotation") Node(index).rotation = Quaternion::Euler(v);
            else if (key == "scale") Node(index).scale = v;
            else Error(index, "transform." + key, "unknown field (position, rotation, scale)");
        }
    }

    // Turns a component entry into steps, in the order the JSON library iterates the keys. A bad
    // field is reported and left out, while a missing or unknown type drops the whole entry.
    void DecodeComponent(int index, const Json& cj) {
        auto typeIt = cj.is_object() ? cj.find("type") : cj.end();
        if (!cj.is_object() || typeIt == cj.end() || !typeIt->is_string()) {
            Error(index, "components", "each component needs a \"type\"");
            return;
        }
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* info = Types::Find(typeName);
        if (!info) {
            Error(index, typeName, "unknown component type '" + typeName + "'");
            return;
        }
        ComponentPlan plan;
        plan.type = info;
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                // A step without a field means "set enabled", which lets the builder run it in its
                // place among the field steps.
                if (value.is_boolean()) plan.steps.push_back({nullptr, nullptr, value.get<bool>()});
                else Error(index, typeName + ".enabled", "expected true or false");
                continue;
            }
            const FieldInfo* f = info->FindField(key);
            if (!f) {
                Error(index, typeName + "." + key, "unknown field");
                continue;
            }
            std::string e;
            FieldValuePtr v;
            // Catching here limits a JSON library exception to one field; caught further out in
            // FromJson, it would end the decoding of the whole file.
            try {
                v = f->decode(value, e);
            } catch (const Json::exception& ex) {
                e = std::string("cannot be read: ") + ex.what();
            }
            if (!v) {
                Error(index, typeName + "." + key, e);
                continue;
            }
            plan.steps.push_back({f, std::move(v), true});
        }
        // Added even when it has no steps, since an entry with just a type still adds that
        // component. addsNew is not set, so the builder looks for an existing component first.
        Node(index).components.push_back(std::move(plan));
    }

    PrefabPlan& plan_;
};

PrefabPlan PrefabPlan::FromJson(const Json& objects, std::string source, bool scene) {
    PrefabPlan plan;
    plan.source_ = std::move(source);
    plan.scene_ = scene;
    PlanDecoder decoder(plan);
    // Every read checks the JSON type first. Should one be missed, the JSON library's
    // exception stops here, reported with the file, instead of ending the game.
    try {
        // A root that could not be decoded is left out of roots_. A prefab plan then has no roots,
        // and building it gives null.
        if (!scene) {
            if (int root = decoder.Decode(objects, -1, 0); root >= 0) plan.roots_.push_back(root);
        } else {
            for (const Json& o : objects)
                if (int root = decoder.Decode(o, -1, 0); root >= 0) plan.roots_.push_back(root);
        }
    } catch (const Json::exception& e) {
        // The root being decoded has not reached roots_, so its partly decoded nodes are never
        // built. In a scene, the roots before it are kept and those after it are not read.
        Log::Error(plan.source_ + ": (root): cannot be read: " + e.what());
    }
    return plan;
}

// ---- copying a live tree ---------------------------------------------------------------------

namespace {
// Numbers the objects of a live tree, parents before children, and answers which node an object
// is. Objects with A (holding A1) and B under a root get root 0, A 1, A1 2, B 3.
class TreeIndex final : public CaptureContext {
public:
    TreeIndex(GameObject* root, std::pmr::memory_resource& storage) : storage_(storage) {
        Walk(root, -1);
        // NodeOf searches by halves, so the pairs must be sorted before the first capture.
        std::sort(sorted_.begin(), sorted_.end());
    }
    int NodeOf(const GameObject* object) const override {
        // Node numbers are never negative, so searching for (object, 0) lands on that object's own
        // pair if it has one.
        auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(object, 0));
        return it != sorted_.end() && it->first == object ? it->second : -1;
    }
    // Captured values take their memory from the plan's buffer, so it must live as long as they
    // do.
    void* Allocate(size_t size, size_t alignment) override { return storage_.allocate(size, alignment); }
    std::vector<std::pair<GameObject*, int>> order;  // objects in node order, with their parent node

private:
    void Walk(GameObject* go, int parent) {
        const int index = static_cast<int>(order.size());
        order.emplace_back(go, parent);
        sorted_.emplace_back(go, index);
        Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) Walk(t->GetChild(i)->gameObject(), index);
    }
    std::vector<std::pair<const GameObject*, int>> sorted_;
    std::pmr::memory_resource& storage_;
};
}  // namespace

PrefabPlan PrefabPlan::FromObject(GameObject* root, std::string source) {
    PrefabPlan plan;
    plan.source_ = std::move(source);
    // Held by pointer so that the buffer keeps its address when the plan is moved; memory handed
    // out from it is released together when it is destroyed.
    plan.captured_ = std::make_unique<std::pmr::monotonic_buffer_resource>(8192);
    TreeIndex index(root, *plan.captured_);
    // Sized once before the loop, so the reference n stays valid while other nodes are changed.
    plan.nodes_.resize(index.order.size());
    plan.roots_.push_back(0);
    for (size_t i = 0; i < index.order.size(); ++i) {
        auto [go, parent] = index.order[i];
        NodePlan& n = plan.nodes_[i];
        n.parent = parent;
        // Children are met in node order, which is sibling order, so the copy keeps the order of
        // the original.
        if (parent >= 0) plan.nodes_[static_cast<size_t>(parent)].children.push_back(static_cast<int>(i));
        n.label = n.name = go->name;
        n.setsName = true;
        if (go->tag != "Untagged") n.tag = go->tag;
        if (go->layer != 0) n.layer = go->layer;
        const Transform* t = go->transform();
        n.position = t->localPosition();
        n.rotation = t->localRotation();
        n.scale = t->localScale();
        if (!go->activeSelf()) n.active = false;
        n.components.reserve(go->components().size());
        for (const auto& c : go->components()) {
            const TypeInfo* info = Types::Of(*c);
            if (!info) continue;  // transforms and unreflected helpers
            ComponentPlan cp;
            cp.type = info;
            // Each captured component makes a new one. Without this, the second of two components
            // of the same type would be applied onto the first.
            cp.addsNew = true;
            cp.steps.reserve(info->contentOrder.size() + 1);
            for (size_t f = 0; f < info->contentOrder.size(); ++f) {
                // Puts the disabling step at its place in content order. With three fields and
                // fieldsBeforeEnabled at 1, the steps are field 0, disable, field 1, field 2. An
                // enabled component gets no such step.
                if (f == info->fieldsBeforeEnabled && !c->enabled()) cp.steps.push_back({nullptr, nullptr, false});
                const FieldInfo* field = info->contentOrder[f];
                cp.steps.push_back({field, field->capture(c.get(), index), true});
            }
            // The loop stops before the index equal to the field count, so disabling after the
            // last field is added here.
            if (info->fieldsBeforeEnabled == info->contentOrder.size() && !c->enabled())
                cp.steps.push_back({nullptr, nullptr, false});
            n.components.push_back(std::move(cp));
        }
    }
    return plan;
}

// ---- building --------------------------------------------------------------------------------

class PlanBuilder final : public BuildContext {
public:
    // One slot per node, null until the object is created and left null when it could not be.
    explicit PlanBuilder(const PrefabPlan& plan) : plan_(plan), built_(plan.nodes_.size(), nullptr) {}

    GameObject* BuildAll(Transform* parent, int depth) {
        GameObject* first = nullptr;
        for (int root : plan_.roots_) {
            GameObject* go = BuildNode(root, parent, depth);
            if (!first) first = go;
        }
        // Runs after the last root, so a reference in one scene root can reach an object under a
        // later one.
        Finish();
        return first;
    }

    // Tries the forms in order: a captured node number, a "#" id, then a path, searched among the
    // scene's roots or from the prefab's root.
    GameObject* Resolve(const ObjectRef& ref, std::string& error) override {
        GameObject* found = nullptr;
        const std::string& path = ref.path;
        if (ref.node >= 0) {
            found = static_cast<size_t>(ref.node) < built_.size() ? built_[static_cast<size_t>(ref.node)] : nullptr;
        } else if (!path.empty() && path[0] == '#') {
            // "#index.generation": a live object by its id (Serialize writes outside references so).
            auto dot = path.find('.');
            if (dot != std::string::npos) {
                // For "#12.3", the first call stops at the dot and gives index 12; the second
                // starts after it and gives generation 3.
                ObjectId id{static_cast<uint32_t>(std::strtoul(path.c_str() + 1, nullptr, 10)),
                            static_cast<uint32_t>(std::strtoul(path.c_str() + dot + 1, nullptr, 10))};
                found = dynamic_cast<GameObject*>(Object::Resolve(id));
            }
        } else if (plan_.scene_) {
            // "Canvas/Play/Icon" splits into the root name "Canvas" and the rest "Play/Icon".
            auto slash = path.find('/');
            std::string_view head = std::string_view(path).substr(0, slash);
            for (GameObject* r : roots_) {
                // Skips roots that were not built or now have a parent. When several share the
                // name, the search goes on until one of them holds the rest of the path.
                if (!r || r->transform()->parent() || r->name != head) continue;
                if (slash == std::string::npos) { found = r; break; }
                if (Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1))) {
                    found = t->gameObject();
                    break;
                }
            }
        } else if (GameObject* root = plan_.roots_.empty() ? nullptr : built_[static_cast<size_t>(plan_.roots_[0])]) {
            if (path == "." || path.empty()) found = root;
            else if (Transform* t = root->transform()->Find(path)) found = t->gameObject();
        }
        if (!found) error = "broken reference: no object at " + (ref.node >= 0 ? ref.Text() : "path '" + path + "'");
        return found;
    }

    // Takes the place of the error from current_, so it may be called only while Finish is
    // resolving a field.
    void ReportError(const std::string& message) override {
        Log::Error(plan_.source_ + ": " + plan_.PathOf(current_->node, &built_) + ": " + current_->type->name + "." +
                  current_->field->name + ": " + message);
    }

private:
    // A reference field waiting for every object of the build.
    struct Pending {
        // Points into the plan, which must outlive the builder.
        const FieldValue* value;
        Component* component;
        int node;
        const TypeInfo* type;
        const FieldInfo* field;
    };

    void Error(int node, const std::string& field, const std::string& message) {
        Log::Error(plan_.source_ + ": " + plan_.PathOf(node, &built_) + (field.empty() ? "" : ": " + field) + ": " +
                  message);
    }

    GameObject* BuildNode(int index, Transform* parent, int depth) {
        const NodePlan& n = plan_.nodes_[static_cast<size_t>(index)];
        // Decoding does not open nested prefabs, so one that contains itself shows up here: each
        // level builds with depth + 1 until the limit stops it.
        if (n.tooDeep || depth > kMaxDepth) {
            Error(index, "", "objects nest too deep (a prefab that contains itself?)");
            return nullptr;
        }
        GameObject* go = nullptr;
        if (!n.prefab.empty()) {
            auto prefab = Resources::Load(n.prefab);
            if (!prefab) {
                Error(index, "prefab", "no prefab '" + n.prefab + "'");
                return nullptr;
            }
            // The nested prefab resolves its own references with its own root.
            go = prefab->Plan().Build(parent, depth + 1);
            if (!go) return nullptr;
            // Without a name in the entry, the instance keeps the name its own prefab gave it.
            if (n.setsName) go->name = n.name;
        } else {
            go = GameObject::Create(n.name);
            if (parent) go->transform()->SetParent(parent, false);
        }
        // Recorded before components and children, so error paths can already use the root's live
        // name.
        built_[static_cast<size_t>(index)] = go;
        // The first object is recorded even when the caller gave a parent; later ones only when
        // they have none, which leaves out children.
        if (roots_.empty() || !parent) roots_.push_back(go);
        if (n.tag) go->tag = *n.tag;
        if (n.layer) go->layer = *n.layer;
        Transform* t = go->transform();
        if (n.position) t->SetLocalPosition(*n.position);
        if (n.rotation) t->SetLocalRotation(*n.rotation);
        if (n.scale) t->SetLocalScale(*n.scale);
        for (const ComponentPlan& cp : n.components) ApplyComponent(go, cp, index);
        // The transform is fetched again because a RectTransform component applied just above may
        // have replaced the one in t.
        for (int child : n.children) BuildNode(child, go->transform(), depth + 1);
        // Inactive last, so children are parented before activation state settles.
        if (n.active) go->SetActive(*n.active);
        return go;
    }

    void ApplyComponent(GameObject* go, const ComponentPlan& cp, int index) {
        const TypeInfo* info = cp.type;
        Component* c = nullptr;
        // Content entries change the first component of exactly this type; a derived type does not
        // match. Two entries of one type on an object therefore both act on the same component.
        if (!cp.addsNew)
            for (const auto& existing : go->components())
                if (std::type_index(typeid(*existing)) == info->type) { c = existing.get(); break; }
        if (!c) c = info->add(go);
        if (!c) {
            Error(index, info->name, "could not be added");
            return;
        }
        for (const ComponentPlan::Step& step : cp.steps) {
            if (!step.field) {
                c->SetEnabled(step.enabled);
                continue;
            }
            step.value->Apply(c);
            // The referenced object may come later in the tree, so the field is queued for Finish.
            if (step.value->HasReferences()) pending_.push_back({step.value.get(), c, index, info, step.field});
        }
    }

    void Finish() {
        for (const Pending& p : pending_) {
            // Set before Resolve so that ReportError can name the object, component and field at
            // fault.
            current_ = &p;
            p.value->Resolve(p.component, *this);
        }
        current_ = nullptr;
        pending_.clear();
    }

    const PrefabPlan& plan_;
    std::vector<GameObject*> built_;  // by node number
    std::vector<GameObject*> roots_;  // the objects built without a parent (a scene's roots)
    std::vector<Pending> pending_;
    const Pending* current_ = nullptr;
};

GameObject* PrefabPlan::Build(Transform* parent, int depth) const {
    // Each build has its own builder, so the plan stays unchanged and can serve many instances,
    // and a nested prefab resolves its references before the outer build resolves its own.
    PlanBuilder builder(*this);
    return builder.BuildAll(parent, depth);
}

}  // namespace eng
