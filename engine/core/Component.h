#pragma once
// Component: the unit of behaviour attached to a GameObject.
//
// Lifecycle, in the order the runtime calls it (see Runtime.h for the frame):
//   Awake      once, when the object is first active in the hierarchy (at creation if active)
//   OnEnable   each time the component becomes enabled while its object is active
//   Start      once, before the component's first FixedUpdate/Update, only while active and enabled
//   FixedUpdate, Update, LateUpdate   per fixed step / per frame while active and enabled,
//              each only when the component has declared that phase (SetPhases)
//   OnDisable  each time it stops being enabled and active (also before destruction)
//   OnDestroy  once, when it is destroyed (only if Awake ran)
// Physics callbacks arrive after each physics step for enabled and disabled components alike.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The per-frame hooks a component takes part in. A component is called in a phase only
// when it has declared that phase; most components (data holders, widgets) declare none.
enum class Phase : uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4 };
constexpr Phase operator|(Phase a, Phase b) { return Phase(uint8_t(a) | uint8_t(b)); }
constexpr Phase operator&(Phase a, Phase b) { return Phase(uint8_t(a) & uint8_t(b)); }
constexpr bool HasPhase(Phase set, Phase phase) { return (set & phase) != Phase::None; }

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // Shorthands for the same calls on gameObject().
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Routines owned by this component. They stop when it is destroyed or its object is
    // deactivated (not when only the component is disabled).
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Calls fn after `delay` seconds of game time (repeating every `rate` seconds when rate > 0).
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Answers a message sent with GameObject::SendMessage; return true when handled.
    virtual bool OnMessage(std::string_view message, const std::any& argument);

    Phase phases() const { return phases_; }

protected:
    friend class Runtime;
    friend class GameObject;

    // Declares the phases this component's FixedUpdate / Update / LateUpdate run in. Call it
    // from the constructor; a running component may switch a phase off and on again (a
    // sleeping NPC leaves the frame): it leaves that phase's list at once and a component
    // joining is called from the next walk of that phase.
    void SetPhases(Phase phases);
    void SetPhaseEnabled(Phase phase, bool on);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics callbacks (called by the physics layer).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool registered_ = false;     // the runtime knows it (its phase lists hold it)
    Phase phases_ = Phase::None;
};

// The simple class name of a component type or object ("MainPanel"), without namespaces.
std::string TypeNameOf(const std::type_info& type);
template <class T> std::string TypeName() { return TypeNameOf(typeid(T)); }
inline std::string TypeNameOf(const Component& c) { return TypeNameOf(typeid(c)); }

}  // namespace eng
