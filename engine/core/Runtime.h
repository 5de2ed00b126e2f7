#pragma once
// Runtime: owns every object, runs the frame, and hosts the engine's systems.
//
// The frame schedule, the one place that fixes the order of a frame (Step):
//
//   step                         components (declared phases)  systems, in slot order
//   1  begin                                                   BeginFrame: Input polls devices,
//                                                              Interface sends pointer events,
//                                                              Scenario runs script steps,
//                                                              Host delivers answers,
//                                                              Physics takes moved bodies,
//                                                              Audio opens the sound device
//                                                              (second frame)
//   2  pending Start calls       Start
//   3  fixed steps, while the    FixedUpdate                   FixedStep: Game, then Physics
//      accumulator of scaled                                   steps the world and sends
//      time holds one (none at                                 trigger/collision callbacks
//      time scale 0)
//   4  pending Start calls       Start (made in fixed steps)
//   5  update                    Update
//   6  routines resume (each at most once a frame)
//   7  an asynchronous scene                                   Update: Game, Tweens,
//      load advances                                           Navigation (agents), Animation
//   8  late update               LateUpdate                    LateUpdate: Game, Audio (the
//                                                              listener and sources to the mixer)
//   9  render                                                  Render: Interface builds its
//                                                              batch, Renderer draws
//  10  the destruction queue: objects destroyed this frame are deleted, handles go null
//  11  a requested scene load happens                          EndFrame: Input clears the
//                                                              frame's presses
//
// Objects created during a callback are updated from the next frame on; Start runs
// before their first Update. A component takes part in FixedUpdate / Update / LateUpdate
// only when it declares the phase (Component::SetPhases).
//
// Systems: each has one slot of SystemSlot, and every step above walks the installed
// systems in slot order (several systems in one slot run in the order they were
// installed). The engine's systems install themselves into their slot when first used
// and the app installs them all at start-up, so the order never depends on which was
// used first. The game adds its own with Install(SystemSlot::Game, system): it runs after
// the components and routines of each step and before the engine's systems of that step
// (an NPC crowd walking a compact array instead of hundreds of Update calls).
// A system installed during a frame takes part from the next frame on.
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

// The slots of the frame schedule, in the order each step walks them (see above).
enum class SystemSlot : uint8_t {
    Input,       // BeginFrame: devices polled; EndFrame: the frame's presses cleared
    Interface,   // BeginFrame: pointer events; Render: the interface batch
    Scenario,    // BeginFrame: a scripted run's steps (keys it presses reach the host)
    Host,        // BeginFrame: the native host's answers, before Start and Update
    Game,        // the game's own systems, ahead of the engine's in every later step
    Physics,     // BeginFrame: moved bodies; FixedStep: the world steps, callbacks sent
    Tweens,      // Update
    Navigation,  // Update: agents (after tweens, before animation, which reads velocities)
    Animation,   // Update
    Audio,       // BeginFrame: the sound device opens (second frame); LateUpdate
    Renderer,    // Render: after the interface batch is built
};

// A service that takes part in the frame. Systems are long-lived singletons.
class System {
public:
    virtual ~System() = default;
    SystemSlot slot() const { return slot_; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Every object is about to be deleted (Runtime::Reset); drop references to them.
    virtual void OnReset() {}

private:
    friend class Runtime;
    SystemSlot slot_ = SystemSlot::Game;
};

class Runtime {
public:
    static Runtime& Get();

    // Deletes every object and routine, resets time and the scene manager. Systems stay
    // registered and get OnReset. Tests call this between cases.
    static void Reset();

    // Runs one frame that took `unscaledDeltaTime` seconds of real time.
    void Step(float unscaledDeltaTime);

    // Puts a system at its slot of the schedule; a system already installed stays where it is.
    void Install(SystemSlot slot, System* system);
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
