// Physics settings and scene queries over the shared Bullet world.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using physics::ColliderState;
using physics::FromBt;
using physics::PhysicsWorld;
using physics::ToBt;
using physics::WorldObject;

// Null-safe, so a default RaycastHit that was never filled can be asked too.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

namespace {
// Bullet works in float: rays longer than this gain nothing and lose precision.
constexpr float kLongest = 1e5f;

// Which colliders a query may report.
struct QueryFilter {
    // One bit per layer; a layerMask of -1 converts to all 32 bits set.
    uint32_t mask;
    bool triggers;

    // UseGlobal is resolved here, once per query, so changing the global setting affects the next
    // query and not one already under way.
    QueryFilter(int layerMask, QueryTriggerInteraction q)
        : mask(static_cast<uint32_t>(layerMask)),
          triggers(q == QueryTriggerInteraction::Collide ||
                   (q == QueryTriggerInteraction::UseGlobal && PhysicsWorld::Get().hitTriggers)) {}

    // Broadphase test per Bullet object. Bodies pass: their parts are checked per hit.
    bool Object(const btBroadphaseProxy* proxy) const {
        // Each Bullet object's user pointer leads back to the engine's record; objects without one
        // are never reported.
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* r = static_cast<const WorldObject*>(o->getUserPointer());
        if (!r) return false;
        if (r->kind == WorldObject::Kind::Body) return true;
        return Accepts(static_cast<const ColliderState*>(r));
    }
    // The range test comes before the shift because shifting a 32-bit value by 32 or more is
    // undefined. With mask 0x20 only layer 5 passes.
    bool Accepts(const ColliderState* s) const {
        if (s->trigger && !triggers) return false;
        int layer = s->owner->gameObject()->layer;  // live: a layer set this frame counts
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }
    // The collider behind one hit, or null when the hit is filtered out.
    const ColliderState* Hit(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) const {
        auto* r = static_cast<const WorldObject*>(o->getUserPointer());
        if (!r) return nullptr;
        // For a compound shape Bullet puts the child's number in m_triangleIndex, so a hit on a
        // body's second part arrives as 1. For anything else -1 is passed, as the object is a
        // single collider.
        int child = r->kind == WorldObject::Kind::Body && info ? info->m_triangleIndex : -1;
        const ColliderState* s = PhysicsWorld::ColliderOf(o, child);
        return s && Accepts(s) ? s : nullptr;
    }
};

// Changes both arguments in place: direction becomes unit length and maxDistance is capped.
// (0,0,-4) with an infinite distance becomes (0,0,-1) and 1e5, so the length given never scales
// the reach. The negated comparisons also reject NaN; callers treat false as no hit.
bool NormalizeRay(Vector3& direction, float& maxDistance) {
    float len = direction.magnitude();
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return false;
    direction = direction / len;
    maxDistance = std::min(maxDistance, kLongest);
    return true;
}

// Returns -1 unless the hit is on a standalone triangle mesh. For a collider inside a compound the
// same Bullet field holds the child number, which must not leak out as a triangle.
int TriangleOf(const ColliderState* s, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || s->childIndex >= 0 || !s->shape) return -1;
    return s->shape->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ? info->m_triangleIndex : -1;
}

// Shared by rays and sweeps so that hits are filled alike. A near-zero normal is passed through as
// it is, since normalizing it would divide by almost nothing.
void FillHit(RaycastHit& hit, const ColliderState* s, const btVector3& point, const btVector3& normal, float distance,
             int triangle) {
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = s->owner;
    hit.rigidbody = s->body ? s->body->owner : nullptr;
    hit.triangleIndex = triangle;
}

// Keeps the nearest accepted hit. m_closestHitFraction starts at 1, the end of the ray, and
// shrinks with each hit, so after one at 0.3 Bullet drops whatever lies beyond.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    const ColliderState* hitState = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    explicit ClosestRay(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderState* s = filter.Hit(r.m_collisionObject, r.m_localShapeInfo);
        // A filtered hit must leave the fraction alone; shortening the ray here would let an
        // ignored collider hide the ones behind it.
        if (!s) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitState = s;
        // Bullet gives some normals in the object's local space; only the rotation is applied to
        // those, as a normal has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = TriangleOf(s, r.m_localShapeInfo);
        return r.m_hitFraction;
    }
};

// Gathers every accepted hit, in the order Bullet finds them and possibly several per collider.
// RaycastAll sorts and thins them afterwards.
struct AllRay : btCollisionWorld::RayResultCallback {
    struct Entry {
        const ColliderState* s;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    QueryFilter filter;
    std::vector<Entry>& out;
    AllRay(const QueryFilter& f, std::vector<Entry>& o) : filter(f), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ColliderState* s = filter.Hit(r.m_collisionObject, r.m_localShapeInfo);
        if (!s) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out.push_back({s, r.m_hitFraction, n, TriangleOf(s, r.m_localShapeInfo)});
        return m_closestHitFraction;  // unchanged: keep collecting farther hits
    }
};

// The sweep counterpart of ClosestRay. It also stores the contact point, because the point where a
// moving shape touches cannot be worked out from the fraction alone.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    const ColliderState* hitState = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    explicit ClosestSweep(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A shape that starts inside a collider does not report it (fraction 0).
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const ColliderState* s = filter.Hit(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!s) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitState = s;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // world space for sweeps
        return r.m_hitFraction;
    }
};

// Collects each touched collider once. Bullet calls it for every contact point, so a box resting
// on the probe may come up several times. start marks where this query's results begin, and the
// duplicate search looks no further back.
struct Overlap : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    size_t start;
    Overlap(const QueryFilter& f, const btCollisionObject* p, std::vector<Collider*>& o)
        : filter(f), probe(p), out(o), start(o.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Object(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Contact points can be reported for shapes that are still slightly apart; those count as
        // touching only within 0.1 mm, taking units as metres.
        if (cp.getDistance() > 1e-4f) return 0;
        // The probe can be on either side of the pair, so the other object and its child index
        // must both be taken from the opposite side.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* o = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* r = static_cast<const WorldObject*>(o->getUserPointer());
        if (!r) return 0;
        const ColliderState* s = PhysicsWorld::ColliderOf(o, probeFirst ? index1 : index0);
        if (!s || !filter.Accepts(s)) return 0;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), s->owner) == out.end())
            out.push_back(s->owner);
        return 0;
    }
};

// Shared by all shape casts. The shape moves from start to end with its rotation unchanged, and
// the hit fraction is scaled back to a distance: 0.25 of a 20 m sweep is 5 m. On a miss, hit keeps
// its old contents.
bool Sweep(const btConvexShape& shape, const btTransform& from, Vector3 direction, float maxDistance, RaycastHit& hit,
           int layerMask, QueryTriggerInteraction q) {
    if (!NormalizeRay(direction, maxDistance)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    // Must come before the Bullet call, so that collider changes still pending are part of the
    // world being tested.
    w.PrepareQuery();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(direction * maxDistance));
    ClosestSweep cb{QueryFilter(layerMask, q)};
    w.world()->convexSweepTest(&shape, from, to, cb);
    if (!cb.hitState) return false;
    FillHit(hit, cb.hitState, cb.point, cb.normal, cb.m_closestHitFraction * maxDistance, -1);
    return true;
}

// Tests a temporary object that is never added to the world. It only borrows shape, which must
// outlive the call. Results are appended, and the return value counts just the new ones.
int OverlapShape(btCollisionShape& shape, const btTransform& pose, std::vector<Collider*>& results, int layerMask,
                 QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.PrepareQuery();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    size_t before = results.size();
    Overlap cb(QueryFilter(layerMask, q), &probe, results);
    w.world()->contactTest(&probe, cb);
    return static_cast<int>(results.size() - before);
}

// A capsule between two sphere centres, as Bullet's Y capsule plus its pose.
btTransform CapsulePose(Vector3 p0, Vector3 p1, float& height) {
    // Height is the distance between the centres, which is what btCapsuleShape expects: the caps
    // come on top. From (0,0,0) to (0,0,2) gives height 2, centre (0,0,1) and a turn from Y to Z;
    // with radius 0.5 the whole capsule is 3 long. Coincident centres give height 0 with no
    // rotation, in effect a sphere.
    Vector3 axis = p1 - p0;
    height = axis.magnitude();
    Quaternion rot = height > 1e-6f ? Quaternion::FromToRotation(Vector3::up(), axis / height) : Quaternion::identity();
    return btTransform(ToBt(rot), ToBt((p0 + p1) * 0.5f));
}

bool LayerOk(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Line("Physics: layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}
}  // namespace

// ---- settings -----------------------------------------------------------------------------------

void Physics::Install() { PhysicsWorld::Get(); }
// The settings live in PhysicsWorld and are only forwarded here. Get() is used throughout, so they
// can be set before any collider exists.
Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 value) { PhysicsWorld::Get().SetGravity(value); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().hitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().hitTriggers = value; }
bool Physics::autoSyncTransforms() { return PhysicsWorld::Get().autoSync; }
void Physics::SetAutoSyncTransforms(bool value) { PhysicsWorld::Get().autoSync = value; }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// The world stores whether two layers do collide, the opposite of ignore, hence the negation here
// and in the getter.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!LayerOk(layerA) || !LayerOk(layerB)) return;
    PhysicsWorld::Get().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A bad layer is logged and reads as not ignored.
    if (!LayerOk(layerA) || !LayerOk(layerB)) return false;
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // A null collider or a pair of the same collider is quietly dropped.
    if (!a || !b || a == b) return;
    PhysicsWorld::Get().SetIgnorePair(a, b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    return a && b && PhysicsWorld::Get().IgnoredPair(a, b);
}

// ---- rays ---------------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // The details go into a local that is thrown away; the work is the same as in the full
    // overload.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// Bullet returns a fraction of the segment, which gives both point and distance. From the origin
// along (0,0,2) with maxDistance 50, the ray ends at (0,0,50); a hit at 0.2 is at (0,0,10),
// distance 10.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    if (!NormalizeRay(direction, maxDistance)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.PrepareQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    ClosestRay cb{QueryFilter(layerMask, q)};
    w.world()->rayTest(from, to, cb);
    if (!cb.hitState) return false;
    btVector3 point;
    point.setInterpolate3(from, to, cb.m_closestHitFraction);
    FillHit(hit, cb.hitState, point, cb.normal, cb.m_closestHitFraction * maxDistance, cb.triangle);
    return true;
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, q);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction q) {
    // The segment's length becomes the maximum distance, so nothing past end is hit. Equal points
    // give length 0, which counts as no hit.
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, q);
    return out;
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results, float maxDistance,
                        int layerMask, QueryTriggerInteraction q) {
    // Cleared before the ray is checked, so an unusable ray leaves an empty list and not the
    // previous call's hits.
    results.clear();
    if (!NormalizeRay(direction, maxDistance)) return 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.PrepareQuery();
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    // Kept per thread to reuse its memory between calls. It still holds the last call's entries,
    // with pointers to collider states, so it must be cleared before use.
    thread_local std::vector<AllRay::Entry> entries;
    entries.clear();
    AllRay cb(QueryFilter(layerMask, q), entries);
    w.world()->rayTest(from, to, cb);
    // One hit per collider (a closed mesh is entered and left), nearest first.
    std::sort(entries.begin(), entries.end(), [](const AllRay::Entry& a, const AllRay::Entry& b) {
        return a.fraction < b.fraction;
    });
    // The list is sorted, so the first entry seen for a collider is its nearest. Hits on a mesh at
    // 0.2 and 0.25 and on a box at 0.4 give two results, the mesh at 0.2 and the box.
    for (const auto& e : entries) {
        bool seen = false;
        for (const RaycastHit& h : results) seen = seen || h.collider == e.s->owner;
        if (seen) continue;
        btVector3 point;
        point.setInterpolate3(from, to, e.fraction);
        RaycastHit hit;
        FillHit(hit, e.s, point, e.normal, e.fraction * maxDistance, e.triangle);
        results.push_back(hit);
    }
    return static_cast<int>(results.size());
}

// ---- sweeps ----------------------------------------------------------------------------------------

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
    // A zero, negative or NaN radius falls back to a plain ray, whereas CapsuleCast reports no hit
    // for one.
    if (!(radius > 0.0f)) return Raycast(origin, direction, hit, maxDistance, layerMask, q);
    btSphereShape sphere(radius);
    return Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction, maxDistance, hit, layerMask, q);
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int layerMask, QueryTriggerInteraction q) {
    if (!(radius > 0.0f)) return false;
    float height;
    btTransform pose = CapsulePose(point1, point2, height);
    btCapsuleShape capsule(radius, height);
    return Sweep(capsule, pose, direction, maxDistance, hit, layerMask, q);
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit, Quaternion orientation,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Signs are dropped and each half extent is at least 1e-4, so a flat box still has volume: (1,
    // 0, -1) becomes (1, 0.0001, 1).
    btVector3 half(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                   std::max(std::fabs(halfExtents.z), 1e-4f));
    btBoxShape box(half);
    // Bullet's usual margin of 0.04 would be thicker than a thin box, so it is limited to half the
    // smallest half extent: 0.02 gives a margin of 0.01, while 0.25 keeps 0.04.
    box.setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
    return Sweep(box, btTransform(ToBt(orientation.normalized()), ToBt(center)), direction, maxDistance, hit,
                 layerMask, q);
}

// ---- overlaps ----------------------------------------------------------------------------------------

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    OverlapSphere(position, radius, out, layerMask, q);
    return out;
}

int Physics::OverlapSphere(Vector3 position, float radius, std::vector<Collider*>& results, int layerMask,
                           QueryTriggerInteraction q) {
    // OverlapShape appends, so the caller's list is emptied first, even when the radius then turns
    // out to be unusable.
    results.clear();
    if (!(radius > 0.0f)) return 0;
    btSphereShape sphere(radius);
    return OverlapShape(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), results, layerMask, q);
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                               QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // Covers zero, negative and NaN radii, so CheckCapsule returns false for them as well.
    if (!(radius > 0.0f)) return out;
    float height;
    btTransform pose = CapsulePose(point0, point1, height);
    btCapsuleShape capsule(radius, height);
    OverlapShape(capsule, pose, out, layerMask, q);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    // The same minimum size and margin limit as in BoxCast, so a box cast and a box overlap treat
    // thin boxes alike.
    btVector3 half(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                   std::max(std::fabs(halfExtents.z), 1e-4f));
    btBoxShape box(half);
    box.setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
    OverlapShape(box, btTransform(ToBt(orientation.normalized()), ToBt(center)), out, layerMask, q);
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
    // Reused per thread to avoid an allocation per check. Only the count is used; the pointers
    // left in it go stale and must not be read.
    thread_local std::vector<Collider*> scratch;
    return OverlapSphere(position, radius, scratch, layerMask, q) > 0;
}

bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int layerMask, QueryTriggerInteraction q) {
    // Gathers the full list just to see whether it is empty, so it costs as much as the overlap
    // query itself.
    return !OverlapCapsule(start, end, radius, layerMask, q).empty();
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction q) {
    return !OverlapBox(center, halfExtents, orientation, layerMask, q).empty();
}

// ---- static geometry -----------------------------------------------------------------------------------

void Physics::CollectStaticTriangles(std::vector<Vector3>& verts, std::vector<int>& indices, int layerMask) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Builds pending collider changes first; a collider whose shape is not built yet would
    // otherwise be skipped below.
    w.Flush();
    auto mask = static_cast<uint32_t>(layerMask);
    for (const ColliderState* s : w.colliders()) {
        const Collider* c = s->owner;
        if (!s->shape || c->isTrigger()) continue;
        // Colliders on dynamic bodies are left out because they move under simulation; those on
        // kinematic bodies are kept with the static ones, at their present pose.
        if (s->body && !s->body->owner->isKinematic()) continue;
        int layer = c->gameObject()->layer;
        // The same layer rule as in QueryFilter: a layer outside 0..31 is never included, even
        // with a mask of -1.
        if (layer < 0 || layer >= 32 || !((mask >> layer) & 1u)) continue;
        // All colliders go into the same two lists, so the caller gets one triangle soup.
        physics::Tessellate(*c, verts, indices);
    }
}

}  // namespace eng
