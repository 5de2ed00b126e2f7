#pragma once
// Runtime: owns every object, runs the frame, and hosts the engine's systems.
//
// One frame (Step):
//   1. systems' BeginFrame (input is polled here)
//   2. pending Start calls
//   3. fixed steps: while the accumulator of scaled time holds a fixed step:
//        FixedUpdate on the components of that phase, then systems' FixedStep (physics steps and
//        sends trigger/collision callbacks); time scale 0 runs no fixed steps
//   4. pending Start calls (objects made during the fixed steps)
//   5. Update on the components of that phase
//   6. routines resume
//   7. systems' Update (tweens, animation, navigation agents)
//   8. LateUpdate on the components of that phase, then systems' LateUpdate
//   9. systems' Render
//  10. the destruction queue: objects destroyed this frame are deleted, handles go null
//  11. a requested scene load happens, then systems' EndFrame
// Objects created during a callback are updated from the next frame on; Start runs
// before their first Update.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {

class Component;
enum class Phase : uint8_t;
class GameObject;
class Object;

// An engine service that takes part in the frame. Systems are long-lived singletons.
class System {
public:
    virtual ~System() = default;
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Every object is about to be deleted (Runtime::Reset); drop references to them.
    virtual void OnReset() {}
};

class Runtime {
public:
    static Runtime& Get();

    // Deletes every object and routine, resets time and the scene manager. Systems stay
    // registered and get OnReset. Tests call this between cases.
    static void Reset();

    // Runs one frame that took `unscaledDeltaTime` seconds of real time.
    void Step(float unscaledDeltaTime);

    void AddSystem(System* system);
    void RemoveSystem(System* system);

    // Deferred activation: objects made inside a scope get Awake/OnEnable when the
    // outermost scope ends, after all their components and fields are in place.
    struct ActivationScope {
        ActivationScope();
        ~ActivationScope();
        ActivationScope(const ActivationScope&) = delete;
        ActivationScope& operator=(const ActivationScope&) = delete;
    };

    // A request to quit (from the game or the host); the app loop reads it.
    void RequestQuit(int exitCode = 0) { quitRequested_ = true; exitCode_ = exitCode; }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    size_t objectCount() const;
    size_t routineCount() const;

    // ---- used by the object model (not by game code)
    void RegisterObject(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);        // about to be deleted
    void OnPhasesChanged(Component* component, Phase before);
    void ActivateComponent(Component* component);          // Awake / OnEnable as state allows
    void OnObjectActivated(GameObject* object);            // object became active in hierarchy
    void OnObjectDeactivated(GameObject* object);          // object stopped being active
    void QueueDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void ForEachObject(const std::function<bool(GameObject*)>& fn) const;
    void DestroySceneObjects(int scene);                   // every root not kept on load

    RoutineHandle StartRoutine(Component* owner, std::string name, Routine routine, bool isInvoke = false);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component* owner, std::string_view name, bool isInvoke);
    void StopAllRoutines(const Component* owner, bool includeInvokes);
    void StopRoutinesOfObject(const GameObject* object);
    bool HasRoutine(const Component* owner, std::string_view name, bool isInvoke) const;

    uint64_t frameCount() const { return frame_; }

private:
    Runtime();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t frame_ = 0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace eng
