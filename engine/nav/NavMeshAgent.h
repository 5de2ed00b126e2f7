#pragma once
// NavMeshAgent: walks its object over the active nav mesh towards a destination.
//
// The navigation system moves every agent once a frame in its Update phase, in game
// time (time scale 0 freezes agents). Agents steer around each other as well as walls.
// A path is planned in the next navigation update after SetDestination; pathPending is
// true until then (long paths may take a few more frames, while the agent already walks).
#include <cstdint>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // top speed along the path, m/s
    float acceleration = 8.0f;     // m/s², for starting, braking and turning the velocity
    float angularSpeed = 120.0f;   // degrees/s the object turns towards its velocity
    float stoppingDistance = 0.0f; // arrival counts this close to the destination
    bool autoBraking = true;       // slow down so as to stop at the destination
    float radius = 0.4f;           // for keeping clear of other agents
    float height = 1.8f;
    bool updatePosition = true;    // write the simulated position to the transform
    bool updateRotation = true;    // turn the transform towards the velocity

    static void Reflect(TypeBuilder<NavMeshAgent>& t);

    // Plans a path to the point of the mesh nearest `target` (within 2 m). False when the
    // agent is not on the mesh or the target is not near it; the old path then stays.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }

    // A stopped agent brakes and stands, keeping its destination for Resume.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }

    bool isOnNavMesh() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return requestQueued_ || pathPending_; }
    // Partial when the destination cannot be reached: the path ends at the closest point.
    NavPathStatus pathStatus() const { return pathStatus_; }
    // Along the path to its end; 0 without a path, infinity while it is pending.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // Where the simulation has the agent (differs from the transform when updatePosition is off).
    Vector3 nextPosition() const { return nextPosition_; }

    // Moves the agent (and its object) to the mesh point nearest `position`, dropping
    // its path. False when no mesh is near; the agent is then off the mesh.
    bool Warp(Vector3 position);
    void ResetPath();


protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;

    // ---- state kept by the navigation system
    bool registered_ = false; // in the system's agent list (enabled)
    int crowdIndex_ = -1;    // -1 when off the mesh
    uint64_t targetRef_ = 0; // the destination's polygon
    Vector3 destination_{};
    Vector3 pathEnd_{};      // where the planned path ends (the destination, or closest reachable point)
    Vector3 nextPosition_{};
    Vector3 velocity_{};
    Vector3 desiredVelocity_{};
    float remaining_ = 0;
    NavPathStatus pathStatus_ = NavPathStatus::Invalid;
    uint64_t seenVersion_ = 0;  // transform version after our own last write
    bool requestQueued_ = false;  // a destination waits for the next navigation update
    bool pathPending_ = false;    // the crowd is still searching
    bool hasPath_ = false;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool coasting_ = false;       // final stretch driven by velocity (autoBraking off)
    bool stopped_ = false;
};

}  // namespace eng
