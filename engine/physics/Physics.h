#pragma once
// Physics: world settings, the layer collision matrix, and scene queries.
//
// Layer masks: bit N stands for layer N (GameObject::layer, 0..31). Every query takes
// DefaultRaycastLayers unless told otherwise: all layers except 2, "Ignore Raycast",
// so the player's own capsule or a decal can sit on layer 2 and never block a shot.
//
// Triggers: a query hits trigger colliders when its QueryTriggerInteraction says
// Collide, or when it says UseGlobal and queriesHitTriggers() is true (the default).
//
// Poses: queries see colliders where the last physics step (or SyncTransforms) left
// them. Objects moved through their transform since then are seen at their new place
// only after Physics::SyncTransforms(), or always when autoSyncTransforms is on (that
// costs a walk over every collider per query). Colliders added, removed, enabled or
// reshaped are always up to date.
//
// Results hold raw pointers: they are valid until the end of the frame (objects are
// deleted only then); keep a Handle<T> to hold one longer.
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;           // surface normal at the hit, facing the query
    float distance = 0.0f;    // from the query's origin along its direction
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for static geometry
    int triangleIndex = -1;          // the triangle hit on a non-convex MeshCollider
    Transform* transform() const;    // the collider's transform
    GameObject* gameObject() const;  // the collider's object
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Creates the physics world and installs it at its slot of the frame schedule (the app
    // does so at start-up; otherwise the first body or query does).
    static void Install();

    // ---- world settings
    static Vector3 gravity();  // default (0, -9.81, 0)
    static void SetGravity(Vector3 value);
    static bool queriesHitTriggers();  // default true
    static void SetQueriesHitTriggers(bool value);
    static bool autoSyncTransforms();  // default false
    static void SetAutoSyncTransforms(bool value);
    // Pushes every transform change made since the last step into the physics world.
    static void SyncTransforms();

    // ---- what collides with what
    // The layer matrix: colliders on layers a and b pass through each other (no
    // contacts, no trigger or collision callbacks). Layers out of 0..31 are reported.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // One pair of colliders. For colliders merged into one body the rule applies to the
    // whole body against the other collider's body. Forgotten when a collider is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);

    // ---- rays (closest hit)
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's list (reused between calls to avoid allocation); returns the count.
    static int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results,
                          float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- sweeps (closest hit). Colliders the shape already overlaps at its start are
    // not reported; use the Overlap/Check queries for those.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // point1 and point2 are the centres of the capsule's two end spheres.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        Quaternion orientation = Quaternion::identity(), float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- overlaps (every collider touching the shape, each once)
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(Vector3 point0, Vector3 point1, float radius,
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = DefaultRaycastLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- static geometry for the navigation baker
    // Appends, in world space, the triangles of every enabled, non-trigger collider that
    // is not on a dynamic body (static geometry and kinematic bodies) and whose layer is
    // in layerMask. Boxes are exact; spheres and capsules are coarse; meshes are as given.
    // Each triangle (a, b, c) is wound so Cross(b - a, c - a) points out of the solid.
    // Indices are offsets into verts as it is after the call (earlier content is kept).
    static void CollectStaticTriangles(std::vector<Vector3>& verts, std::vector<int>& indices,
                                       int layerMask = AllLayers);
};

}  // namespace eng
