#pragma once
// GameObject: a named node of the scene with a Transform and components.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class GameObject : public Object {
public:
    // Creates an active object at the origin in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    int scene() const { return scene_; }

    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component built elsewhere (the content loader's factories use this).
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    // Calls OnMessage on every component of this object; true when one of them handled it.
    bool SendMessage(std::string_view message, const std::any& argument = {});

    // Active objects only, like a player would see them.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Runtime;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    GameObject() = default;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void UpdateActiveInHierarchy(bool parentActive);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    uint32_t runtimeSlot_ = 0;    // where the runtime's object list holds it
    uint32_t liveRoutines_ = 0;   // routines of its components not yet stopped (or more)
};

// Destroys the object (with its children) or the component at the end of this frame,
// or after `delay` seconds of game time.
void Destroy(Object* object, float delay = 0.0f);
inline void Destroy(GameObject* object, float delay = 0.0f) { Destroy(static_cast<Object*>(object), delay); }
// Deletes at once; for tools and tests, never from inside a frame callback of that object.
void DestroyImmediate(Object* object);
// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Every component of type T on live objects (active ones only, unless includeInactive).
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

// ---- implementation -------------------------------------------------------------------

namespace detail {
// Visits every live object in creation order; stops when fn returns false.
void ForEachObject(const std::function<bool(GameObject*)>& fn);
}  // namespace detail

// Moves whenever any object gains or loses a component or any transform gains, loses or
// reorders children. Caches of the scene's structure (the UI walk's) compare it to know
// that nothing they hold can have changed.
uint64_t StructureVersion();
namespace detail {
void StructureChanged();
}  // namespace detail

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        // A specialised transform (a UI rectangle) takes the place of the plain one.
        if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        return static_cast<T*>(AddComponentInstance(std::make_unique<T>()));
    }
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (int i = 0; i < transform_->childCount(); ++i)
        for (auto* t : transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject([&](GameObject* go) {
        if (go->IsDestroying()) return true;
        if (!includeInactive && !go->activeInHierarchy()) return true;
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject([&](GameObject* go) {
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) return true;
        for (const auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) { found = t; return false; }
        return true;
    });
    return found;
}

}  // namespace eng
