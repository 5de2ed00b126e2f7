#pragma once
// Internal to engine/physics, never included by game code: the Bullet world behind the
// components and queries, and the state each component keeps in it.
//
// Components hold a pointer to their state here; the state is created when the
// component is enabled on an active object and deleted when it is disabled. Bullet
// objects are (re)built lazily by Flush(), which runs before every step and query, so
// a component added and then configured in the same frame is built once, complete.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"

namespace eng {
class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;
}  // namespace eng

namespace eng::physics {

struct BodyState;

// What a btCollisionObject's user pointer refers to. Query probes have none.
struct WorldObject {
    enum class Kind : uint8_t { Collider, Body };
    explicit WorldObject(Kind k) : kind(k) {}
    Kind kind;
};

// A built collision shape and the memory Bullet reads it from.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVerts;
    std::vector<int> meshIndices;
    float volume = 0.0f;
};

struct ColliderState : WorldObject {
    ColliderState() : WorldObject(Kind::Collider) {}
    Collider* owner = nullptr;
    ObjectId id;
    size_t listIndex = 0;                        // in PhysicsWorld::colliders_
    std::unique_ptr<ShapeData> shape;            // null when the shape could not be built
    std::unique_ptr<btCollisionObject> object;   // own object: static geometry or a trigger
    BodyState* body = nullptr;                   // the owning body; null for static geometry
    int childIndex = -1;                         // in the body's compound, -1 when not a part
    btTransform local = btTransform::getIdentity();  // pose relative to the body's object pose
    Vector3 builtScale{};
    uint64_t seenVersion = 0;
    int layer = 0;
    bool trigger = false;  // as built
    bool inWorld = false;  // own object added to the world
    bool shapeDirty = true;
    bool attachDirty = true;
};

struct BodyState : WorldObject {
    BodyState() : WorldObject(Kind::Body) {}
    Rigidbody* owner = nullptr;
    ObjectId id;
    size_t listIndex = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> members;  // every collider this body owns
    std::vector<ColliderState*> parts;    // the non-trigger ones, by compound child index
    btVector3 com{0, 0, 0};               // centre of mass in the object's frame (world units)
    btTransform prevPose = btTransform::getIdentity();  // object poses after the last two steps
    btTransform curPose = btTransform::getIdentity();
    btTransform shownPose = btTransform::getIdentity();  // what was last written to the transform
    btTransform moveTarget = btTransform::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    uint64_t seenVersion = 0;
    int layer = 0;
    int depth = 0;
    uint32_t builds = 0;      // times rb was (re)built: joints hold pivots in its frame
    float dampingDt = -1.0f;  // fixed step the damping was computed for
    bool kinematic = false;   // as built
    bool direct = false;      // the body's shape is its only part's, not the compound
    bool inWorld = false;
    bool dirty = true;
    bool hasMove = false;
    bool movedThisStep = false;
};

// A joint between two bodies: built once both bodies are, rebuilt when either is.
struct JointState {
    CharacterJoint* owner = nullptr;
    size_t listIndex = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* a = nullptr;  // the bodies it was built on, and their build counts then
    btRigidBody* b = nullptr;
    uint32_t buildsA = 0, buildsB = 0;
};

// A pair of colliders that touched after the last step.
struct ContactPair {
    uint64_t key = 0;
    Handle<Collider> a, b;  // a has the lower object index
    ColliderState* sa = nullptr;
    ColliderState* sb = nullptr;
    bool trigger = false;
    bool dead = false;  // a collider left the world while callbacks ran
    bool enteredA = false, enteredB = false;  // Enter reached that side (so Exit may follow)
    Collision forA, forB;
};

class PhysicsWorld final : public System {
public:
    static PhysicsWorld& Get();
    // Null until something used physics (destructors at exit must not create it).
    static PhysicsWorld* Existing();

    // ---- System
    void BeginFrame() override;
    void FixedStep(float fixedDeltaTime) override;
    void OnReset() override;

    // ---- from the components
    void AddCollider(Collider* c);
    // notify = false: leaving without Exit callbacks (teardown).
    void RemoveCollider(Collider* c, bool notify = true);
    void ColliderChanged(Collider* c);
    void ForgetCollider(Collider* c);  // destroyed: drop its ignore pairs
    void AddBody(Rigidbody* r);
    void RemoveBody(Rigidbody* r);
    void BodySettingsChanged(Rigidbody* r);
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);
    // The body's Bullet object, built if it was pending; null when not in the world.
    btRigidBody* Ready(Rigidbody* r);
    // Writes a body pose the game set directly (teleport) into transform and body.
    void TeleportBody(Rigidbody* r, const btTransform& objectPose);

    // ---- for the queries
    void Flush();
    void SyncTransforms();
    void PrepareQuery();
    btDiscreteDynamicsWorld* world() { return world_.get(); }
    // The collider behind a hit on `object` (child = compound child index or -1).
    static ColliderState* ColliderOf(const btCollisionObject* object, int child);
    const std::vector<ColliderState*>& colliders() const { return colliders_; }

    // ---- settings
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    bool hitTriggers = true;
    bool autoSync = false;
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);
    void SetIgnorePair(Collider* a, Collider* b, bool ignore);
    bool IgnoredPair(Collider* a, Collider* b) const;

    // The broadphase asks this for every new overlapping pair.
    bool PairAllowed(const WorldObject* a, const WorldObject* b) const;

    static int SafeLayer(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

private:
    PhysicsWorld();
    struct Filter : btOverlapFilterCallback {
        PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    struct PairEvent {
        EventKind kind;
        size_t pair;  // index in pairs_
    };
    struct ExitEvent {
        Handle<Collider> a, b;
        Handle<Rigidbody> ra, rb;
        bool trigger;
        bool toA, toB;  // only a side that heard Enter hears Exit
    };
    struct RawContact {
        uint64_t key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        btVector3 point, normal;  // normal points from b towards a
        float separation, impulse;
    };

    BodyState* FindBody(Collider* c) const;
    void Detach(ColliderState* s);
    void BuildCollider(ColliderState* s);
    void BuildBody(BodyState* b);
    void ApplyBodySettings(BodyState* b);
    void AddOwnObject(ColliderState* s);
    void RemoveOwnObject(ColliderState* s, bool wake);
    void WakeAround(const btCollisionObject* object);
    void SyncBody(BodyState* b);
    void SyncStatic(ColliderState* s);
    void UpdateMembers(BodyState* b);
    void PlaceFollowers(BodyState* b);
    void WriteTransform(BodyState* b, const btTransform& pose);
    void RecordVersions(BodyState* b);
    void WriteBack();
    void ApplyInterpolation(float alpha);
    void RefreshTriggerContacts();
    void CollectContacts();
    void DiffPairs();
    void Dispatch();
    void EndPairsOf(ColliderState* s);
    void DeliverExits();
    void Deliver(Collider* self, Collider* other, EventKind kind, bool trigger, const Collision* collision);
    void FillCollision(Collision& out, ColliderState* self, ColliderState* other, size_t first, size_t last,
                       bool selfIsA);
    void SortBodies();
    void BuildJoints();
    void DropConstraint(JointState* j);
    void DropConstraintsOn(const btRigidBody* rb);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    Filter filter_;

    std::vector<ColliderState*> colliders_;
    std::vector<BodyState*> bodies_;      // parents before children (written back in this order)
    std::vector<std::unique_ptr<ShapeData>> graveyard_;  // shapes a compound may still point at
    std::vector<std::unique_ptr<btCompoundShape>> compoundGraveyard_;
    std::vector<JointState*> joints_;
    bool structuralDirty_ = false;
    bool orderDirty_ = false;
    bool jointsDirty_ = false;

    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t layerMasks_[32];
    struct IgnoreKey {
        uint64_t lo, hi;
        bool operator==(const IgnoreKey&) const = default;
    };
    std::vector<IgnoreKey> ignored_;  // few: a plain list

    std::vector<ContactPair> pairs_, nextPairs_;
    std::vector<RawContact> raw_;
    std::vector<PairEvent> events_;
    std::vector<ExitEvent> exits_;
    std::vector<Handle<Component>> receivers_;
    std::vector<BodyState*> written_;
    bool dispatching_ = false;
    int deliverDepth_ = 0;
    float lastFixedDt_ = 0.02f;
};

// ---- conversions -------------------------------------------------------------------------

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Object pose (rotation and position, no scale) of a transform.
btTransform PoseOf(const Transform* t);
// World pose of a collider's shape: the object's rotation at its transformed center.
btTransform ColliderPose(const Collider* c);

// ---- shapes (PhysicsShapes.cpp) ------------------------------------------------------------

// Builds the shape of `c` at `scale` (absolute lossy scale). forBody: meshes become hulls.
// Null (with `error` set) when the collider's data cannot make a shape.
std::unique_ptr<ShapeData> BuildShape(const Collider& c, Vector3 scale, bool forBody, std::string& error);
// Appends c's surface in world space; see Physics::CollectStaticTriangles.
void Tessellate(const Collider& c, std::vector<Vector3>& verts, std::vector<int>& indices);

}  // namespace eng::physics
