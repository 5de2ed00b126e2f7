/*
 * Builds scene nodes, manages their components and active state, and forwards lifetime, activation
 * and routine work to the Runtime. Create hands the new object to the Runtime, which owns it from
 * then on, and returns a plain pointer. An object owns its components; the first entry is its
 * Transform, and transform_ points to that same instance. Active state flows down the transform
 * tree, each object combining its own flag with its parent's result. Adding a component or
 * replacing the transform also advances the shared structure version.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace eng {

// ---- GameObject --------------------------------------------------------------------------

GameObject* GameObject::Create(std::string name) {
    // make_unique cannot reach the private constructor, hence the explicit new.
    std::unique_ptr<GameObject> go(new GameObject());
    go->name = std::move(name);
    go->scene_ = SceneManager::activeSceneHandle();
    auto t = std::make_unique<Transform>();
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    // The transform must be the first component, since ReplaceTransform overwrites components_[0].
    go->components_.push_back(std::move(t));
    // Taken before the move, which leaves go null.
    GameObject* raw = go.get();
    Runtime::Get().RegisterObject(std::move(go));
    return raw;
}

GameObject::~GameObject() = default;

// Takes over the old transform's local pose, parent, place among its siblings and children. Every
// link to the old transform is redirected before it is deleted, so the tree holds no dangling
// pointer.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    detail::StructureChanged();
    Transform* old = transform_;
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    for (Transform* c : t->children_) {
        c->parent_ = t.get();
        c->Invalidate();  // the new transform starts stale, so everything below it must be too
    }
    // The parent's entry is overwritten in place, which keeps the sibling order.
    if (t->parent_)
        for (auto& slot : t->parent_->children_)
            if (slot == old) slot = t.get();
    // The old transform must hold no links to live nodes by the time it is deleted.
    old->parent_ = nullptr;
    old->children_.clear();
    transform_ = t.get();
    // Has to come before the assignment to components_[0], while old still points to a live
    // object.
    Runtime::Get().UnregisterComponent(old);
    components_[0] = std::move(t);  // deletes the old transform
    Runtime::Get().RegisterComponent(transform_);
    Runtime::Get().ActivateComponent(transform_);
}

namespace {
uint64_t g_structureVersion = 1;
}  // namespace

uint64_t StructureVersion() { return g_structureVersion; }
void detail::StructureChanged() { ++g_structureVersion; }

// Takes ownership. The owner pointer is set before the Runtime sees the component, because name(),
// transform() and isActiveAndEnabled() dereference it without a check.
Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    detail::StructureChanged();
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Runtime::Get().RegisterComponent(raw);
    Runtime::Get().ActivateComponent(raw);
    return raw;
}

// Changes only this object's own flag, then works out the effective state. Under an inactive
// parent, SetActive(true) is remembered but wakes nothing until the parent becomes active. A root
// counts as having an active parent.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Stops where the effective state does not change, so a child switched off by its own flag keeps
// its whole subtree asleep when the parent wakes. Switching off runs in the opposite order to
// waking: children first, then this object.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    // Set before the Runtime calls, so anything they run already reads the new state.
    activeInHierarchy_ = now;
    if (now) {
        // Parents wake before children.
        Runtime::Get().OnObjectActivated(this);
        // Passes the field and not `now`: if activation led to this object being switched off
        // again, the remaining children get the current state.
        for (int i = 0; i < transform_->childCount(); ++i)
            transform_->GetChild(i)->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
    } else {
        for (int i = 0; i < transform_->childCount(); ++i)
            transform_->GetChild(i)->gameObject()->UpdateActiveInHierarchy(false);
        Runtime::Get().OnObjectDeactivated(this);
    }
}

bool GameObject::SendMessage(std::string_view message, const std::any& argument) {
    bool handled = false;
    // Copy: a handler may add or destroy components.
    std::vector<Handle<Component>> comps;
    // Handles let the loop below skip a component that is gone by its turn; components added
    // meanwhile do not get this message.
    for (auto& c : components_) comps.emplace_back(c.get());
    // OnMessage stands left of ||, so every component still alive is called even after one has
    // handled the message.
    for (auto& h : comps)
        if (Component* c = h.get()) handled = c->OnMessage(message, argument) || handled;
    return handled;
}

// A plain name matches at any depth. For "Canvas/MainPanel" the head is "Canvas", which must be a
// root, and "MainPanel" is looked up below it. If that lookup fails or gives an inactive object,
// the search goes on with the next root of the same name. Returning false from the callback ends
// the walk.
GameObject* GameObject::Find(std::string_view name) {
    // A path ("Canvas/MainPanel") is looked up from a root object.
    auto slash = name.find('/');
    std::string_view head = slash == std::string_view::npos ? name : name.substr(0, slash);
    GameObject* found = nullptr;
    detail::ForEachObject([&](GameObject* go) {
        if (go->IsDestroying() || !go->activeInHierarchy() || go->name != head) return true;
        if (slash == std::string_view::npos) { found = go; return false; }
        if (go->transform()->parent()) return true;
        Transform* t = go->transform()->Find(name.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) { found = t->gameObject(); return false; }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::ForEachObject([&](GameObject* go) {
        if (!go->IsDestroying() && go->activeInHierarchy() && go->tag == tag) { found = go; return false; }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachObject([&](GameObject* go) {
        if (!go->IsDestroying() && go->activeInHierarchy() && go->tag == tag) out.push_back(go);
        return true;
    });
    return out;
}

// ---- Component ---------------------------------------------------------------------------

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

// OnDisable runs only when enabledCalled_ is set, so a component that was never told it was
// enabled is not told it was disabled. The flag is cleared before the call, so code inside
// OnDisable sees it already down.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (value) {
        Runtime::Get().ActivateComponent(this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// The Runtime gets the previous phases along with the component, so it can tell what changed.
// Before registration the value is only stored.
void Component::SetPhases(Phase phases) {
    const Phase before = phases_;
    phases_ = phases;
    if (registered_) Runtime::Get().OnPhasesChanged(this, before);
}

// Works on single bits: with phases 0b101, switching off 0b100 leaves 0b001.
void Component::SetPhaseEnabled(Phase phase, bool on) {
    SetPhases(on ? (phases_ | phase) : Phase(uint8_t(phases_) & ~uint8_t(phase)));
}

bool Component::OnMessage(std::string_view, const std::any&) { return false; }

RoutineHandle Component::StartCoroutine(Routine routine) { return StartCoroutine("", std::move(routine)); }
RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    return Runtime::Get().StartRoutine(this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { Runtime::Get().StopRoutine(handle); }
// The trailing false stands for ordinary coroutines; the Invoke family below passes true for its
// own.
void Component::StopCoroutine(std::string_view name) { Runtime::Get().StopRoutines(this, name, false); }
void Component::StopAllCoroutines() { Runtime::Get().StopAllRoutines(this, false); }

namespace {
// The parameters are taken by value because they must live in the coroutine frame across each
// wait; references could dangle. A rate of 0 or less calls fn once. With delay 2 and rate 0.5 the
// waits are 2, then 0.5 before each further call.
Routine InvokeRoutine(float delay, float rate, std::function<void()> fn) {
    co_await WaitForSeconds{delay};
    fn();
    while (rate > 0.0f) {
        co_await WaitForSeconds{rate};
        fn();
    }
}
}  // namespace

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    InvokeRepeating(std::move(name), delay, 0.0f, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    Runtime::Get().StartRoutine(this, std::move(name), InvokeRoutine(delay, rate, std::move(fn)), true);
}
void Component::CancelInvoke(std::string_view name) { Runtime::Get().StopRoutines(this, name, true); }
void Component::CancelInvoke() {
    Runtime::Get().StopAllRoutines(this, true);
}
bool Component::IsInvoking(std::string_view name) const { return Runtime::Get().HasRoutine(this, name, true); }

// Reduces "eng::Transform" to "Transform". If demangling fails, the raw type name is used.
std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so the caller frees it; on failure it is
    // null, which free accepts.
    std::free(demangled);
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

// ---- free functions ----------------------------------------------------------------------

void Destroy(Object* object, float delay) { Runtime::Get().QueueDestroy(object, delay); }
void DestroyImmediate(Object* object) { Runtime::Get().DestroyNow(object); }

// Marks the whole tree from the root down, whichever node was passed. Children attached later are
// not marked by this call.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform()->root();
    // A std::function, because the lambda has to call itself by name.
    std::function<void(Transform*)> mark = [&](Transform* t) {
        t->gameObject()->scene_ = SceneManager::kDontDestroyScene;
        for (int i = 0; i < t->childCount(); ++i) mark(t->GetChild(i));
    };
    mark(root);
}

}  // namespace eng
