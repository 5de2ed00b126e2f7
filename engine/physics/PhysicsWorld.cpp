// The Bullet world: building objects from components, keeping them in step with their
// transforms, stepping, and writing dynamic bodies back.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics {

// Keeps a Bullet simulation in step with the scene's components. Registration records state and
// raises dirty flags; Flush does the building, taking colliders first, then bodies, then joints,
// since each stage uses the results of the one before. FixedStep runs Flush through
// SyncTransforms, steps Bullet, writes poses back and then handles contacts. Transform version
// numbers tell the game's moves from the world's own writes, so code that writes a transform here
// must record the versions afterwards. Bullet places a body at its centre of mass, so poses are
// shifted by com on the way in and out.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1);  // PhysicsEvents.cpp

namespace {
// Stays null until the first Get, so Existing lets a caller reach the world without creating it.
PhysicsWorld* g_world = nullptr;

// Bullet's defaults (0.8 m/s) put slow sliders to sleep mid-slide.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btTransform Offset(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

// Drag as the share of velocity lost per second of fixed steps (v *= 1 - drag * dt),
// turned into Bullet's damping (v *= (1 - d)^dt).
float DragToDamping(float drag, float dt) {
    // The negated test also catches a NaN drag, which fails the comparison and gives no damping.
    if (!(drag > 0.0f) || dt <= 0.0f) return 0.0f;
    float keep = 1.0f - drag * dt;
    // At drag * dt of 1 or more the body would lose all its speed in one step, so damping is full;
    // this also keeps pow away from a negative base.
    if (keep <= 0.0f) return 1.0f;
    // With drag 1 and dt 0.02, keep is 0.98 and 0.98^50 is about 0.364, so the damping is about
    // 0.636. Bullet then multiplies the velocity by 0.364^0.02, which is 0.98 again.
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

bool SamePose(const btTransform& a, const btTransform& b) {
    // The squared distance limit of 1e-12 means the origins lie within 1e-6 of each other. The
    // absolute value of the dot product is used because q and -q are the same rotation.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Index in the high half, generation in the low half: index 3 with generation 7 gives
// 0x0000000300000007. Two ids give the same key only if both numbers match.
uint64_t PackId(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    if (!g_world) {
        // Never deleted: components may still unregister while statics are torn down at exit.
        g_world = new PhysicsWorld();
        Runtime::Get().Install(SystemSlot::Physics, g_world);
    }
    return *g_world;
}

PhysicsWorld* PhysicsWorld::Existing() { return g_world; }

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static geometry sleeps and is re-boxed only when it moves (see SyncStatic).
    world_->setForceUpdateAllAabbs(false);
    // Bullet keeps the bare pointer to the filter, and the filter calls back into this world, so
    // both must outlive the pair cache's use of them.
    filter_.owner = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // A global of Bullet, shared by the whole process. It is called for contacts where an object
    // carries CF_CUSTOM_MATERIAL_CALLBACK, which is why AddOwnObject and ApplyBodySettings both
    // set that flag.
    gContactAddedCallback = &ContactAdded;
    // All bits set: each layer collides with each other one until SetLayerCollision clears a bit.
    for (auto& m : layerMasks_) m = ~0u;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    // A non-null state_ means registered, so a second call changes nothing. No Bullet object is
    // made here; that waits for the next Flush.
    if (c->state_) return;
    auto* s = new ColliderState();
    s->owner = c;
    s->id = c->GetInstanceID();
    s->listIndex = colliders_.size();
    colliders_.push_back(s);
    c->state_ = s;
    structuralDirty_ = true;
}

// Takes the collider out of its pairs, its body, the Bullet world and the list, in that order, and
// then frees its state. With notify false no Exit callbacks run and nothing is woken.
void PhysicsWorld::RemoveCollider(Collider* c, bool notify) {
    ColliderState* s = c->state_;
    if (!s) return;
    if (notify) EndPairsOf(s);  // Exit callbacks while the collider still exists
    else {
        // The state is about to be deleted, so pairs that point at it are marked dead and lose
        // both pointers.
        for (auto& p : pairs_)
            if (p.sa == s || p.sb == s) { p.dead = true; p.sa = p.sb = nullptr; }
    }
    if (c->state_ != s) return;  // an Exit callback removed it already
    Detach(s);
    RemoveOwnObject(s, notify);
    // A body's compound may still point at this shape until BuildBody replaces it, so the shape is
    // parked and freed at the end of a Flush.
    if (s->shape) graveyard_.push_back(std::move(s->shape));
    structuralDirty_ = true;
    // Removal without shifting: the last entry takes the freed slot. Removing index 1 of 4 moves
    // entry 3 to slot 1 and sets its listIndex to 1. When s is itself the last entry, the writes
    // land on s and the pop removes it.
    ColliderState* last = colliders_.back();
    colliders_[s->listIndex] = last;
    last->listIndex = s->listIndex;
    colliders_.pop_back();
    c->state_ = nullptr;
    delete s;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c->state_) return;
    c->state_->shapeDirty = true;
    structuralDirty_ = true;
}

// Ignored pairs are stored by id and survive RemoveCollider, so they are dropped separately here.
void PhysicsWorld::ForgetCollider(Collider* c) {
    uint64_t id = PackId(c->GetInstanceID());
    std::erase_if(ignored_, [&](const IgnoreKey& k) { return k.lo == id || k.hi == id; });
}

void PhysicsWorld::AddBody(Rigidbody* r) {
    if (r->state_) return;
    auto* b = new BodyState();
    b->owner = r;
    b->id = r->GetInstanceID();
    b->listIndex = bodies_.size();
    bodies_.push_back(b);
    r->state_ = b;
    structuralDirty_ = true;
    orderDirty_ = true;
    // Colliders below it may belong to it now.
    for (Collider* c : r->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->state_) c->state_->attachDirty = true;
}

// Frees the Bullet body and sends its colliders back to be attached again. The constraints must go
// first, because they hold references to the btRigidBody that is deleted with the state.
void PhysicsWorld::RemoveBody(Rigidbody* r) {
    BodyState* b = r->state_;
    if (!b) return;
    if (b->rb) {
        DropConstraintsOn(b->rb.get());
        // Kept on the component, so a body enabled again resumes its motion.
        r->velocity_ = FromBt(b->rb->getLinearVelocity());
        r->angularVelocity_ = FromBt(b->rb->getAngularVelocity());
        if (b->inWorld) world_->removeRigidBody(b->rb.get());
    }
    for (ColliderState* s : b->members) {
        s->body = nullptr;
        // With body and childIndex cleared, the next Flush sees an unattached collider and Detach
        // has nothing to undo. The dirty flags then give it either a new body or a static object
        // of its own.
        s->childIndex = -1;
        s->shapeDirty = true;
        s->attachDirty = true;  // an outer body may take it
    }
    if (b->compound) compoundGraveyard_.push_back(std::move(b->compound));
    BodyState* last = bodies_.back();
    bodies_[b->listIndex] = last;
    last->listIndex = b->listIndex;
    bodies_.pop_back();
    // Moving the last entry into the gap breaks the parents-first order, so the list has to be
    // sorted again.
    orderDirty_ = true;
    structuralDirty_ = true;
    r->state_ = nullptr;
    delete b;
}

// ---- joints --------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(CharacterJoint* j) {
    if (j->state_) return;
    auto* s = new JointState();
    s->owner = j;
    s->listIndex = joints_.size();
    joints_.push_back(s);
    j->state_ = s;
    jointsDirty_ = true;
    structuralDirty_ = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
    JointState* s = j->state_;
    if (!s) return;
    DropConstraint(s);
    JointState* last = joints_.back();
    joints_[s->listIndex] = last;
    last->listIndex = s->listIndex;
    joints_.pop_back();
    j->state_ = nullptr;
    delete s;
}

// Leaves the JointState registered, so BuildJoints can make a new constraint for it later. Bullet
// must let go of the constraint before it is destroyed.
void PhysicsWorld::DropConstraint(JointState* j) {
    if (!j->constraint) return;
    world_->removeConstraint(j->constraint.get());
    j->constraint.reset();
    j->a = j->b = nullptr;
}

// Compares the stored body pointers, so it must run while rb is still alive. The raised flag makes
// the next BuildJoints look at these joints again.
void PhysicsWorld::DropConstraintsOn(const btRigidBody* rb) {
    for (JointState* j : joints_)
        if (j->a == rb || j->b == rb) {
            DropConstraint(j);
            jointsDirty_ = true;
        }
}

// Builds each joint whose two bodies are in the world, at the anchor's place now; a joint
// whose body was rebuilt since is built again (its pivots live in the body's frame).
void PhysicsWorld::BuildJoints() {
    jointsDirty_ = false;
    for (JointState* j : joints_) {
        Rigidbody* own = j->owner->gameObject()->GetComponent<Rigidbody>();
        Rigidbody* other = j->owner->connectedBody.get();
        BodyState* a = own ? own->state_ : nullptr;
        // A joint connected to its own body leaves b null and so is never ready.
        BodyState* b = other && other != own ? other->state_ : nullptr;
        const bool ready = a && b && a->rb && b->rb;
        // BuildBody reuses the same btRigidBody, so equal pointers do not prove that the pivots
        // still fit: the centre of mass may have moved. The builds counters reveal that.
        if (j->constraint && ready && j->a == a->rb.get() && j->b == b->rb.get() && j->buildsA == a->builds &&
            j->buildsB == b->builds)
            continue;
        DropConstraint(j);
        // Nothing polls for the missing body. BuildBody raises jointsDirty_ when one is built,
        // which brings the joint back here.
        if (!ready) continue;
        const btVector3 point = ToBt(j->owner->transform()->TransformPoint(j->owner->anchor));
        // One world point expressed in each body's centre-of-mass frame, so at build time the two
        // pivots coincide and the joint starts without pulling.
        const btVector3 inA = a->rb->getCenterOfMassTransform().inverse() * point;
        const btVector3 inB = b->rb->getCenterOfMassTransform().inverse() * point;
        j->constraint = std::make_unique<btPoint2PointConstraint>(*a->rb, *b->rb, inA, inB);
        world_->addConstraint(j->constraint.get(), true);  // true: the pair never collides
        j->a = a->rb.get();
        j->b = b->rb.get();
        j->buildsA = a->builds;
        j->buildsB = b->builds;
        a->rb->activate(true);
        b->rb->activate(true);
    }
}

// Applies changed settings at once if the Bullet body exists and no rebuild is pending; otherwise
// BuildBody picks them up.
void PhysicsWorld::BodySettingsChanged(Rigidbody* r) {
    BodyState* b = r->state_;
    if (!b || !b->rb || b->dirty) return;  // applied when built
    if (r->isKinematic_ != b->kinematic) {
        // Kinematic and dynamic bodies sit in different lists inside Bullet: re-add.
        b->dirty = true;
        structuralDirty_ = true;
        return;
    }
    ApplyBodySettings(b);
}

// Flushes first, so a body registered a moment ago already has its btRigidBody. The result is null
// when the component is not registered, and the caller must check for that.
btRigidBody* PhysicsWorld::Ready(Rigidbody* r) {
    if (!r->state_) return nullptr;
    Flush();
    return r->state_ ? r->state_->rb.get() : nullptr;
}

// Walks from the collider's own object up to the root and takes the first registered Rigidbody.
// One without state_ is passed over, so a collider below it goes to the next body further out.
BodyState* PhysicsWorld::FindBody(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()))
                if (r->state_) return r->state_;
    return nullptr;
}

void PhysicsWorld::Detach(ColliderState* s) {
    BodyState* b = s->body;
    if (!b) return;
    std::erase(b->members, s);
    // A childIndex of 0 or more means the collider is a child of the body's compound; triggers
    // have -1 and can leave without a rebuild.
    if (s->childIndex >= 0) {
        // The compound still points at this shape until the body is rebuilt.
        b->dirty = true;
        structuralDirty_ = true;
    }
    s->body = nullptr;
    s->childIndex = -1;
}

// ---- building ------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (!structuralDirty_) return;
    // Cleared before the work, so a flag raised during the stages survives and causes another pass
    // at the next Flush.
    structuralDirty_ = false;
    for (ColliderState* s : colliders_) {
        if (!s->attachDirty) continue;
        s->attachDirty = false;
        BodyState* want = FindBody(s->owner);
        if (want == s->body) continue;
        Detach(s);
        s->body = want;
        if (want) {
            want->members.push_back(s);
            want->dirty = true;
        }
        // Changing owner can turn a static object into a part or the reverse, and BuildShape is
        // told whether there is a body, so the shape is built anew.
        s->shapeDirty = true;
    }
    for (ColliderState* s : colliders_)
        if (s->shapeDirty) BuildCollider(s);
    if (orderDirty_) SortBodies();
    for (BodyState* b : bodies_)
        if (b->dirty) BuildBody(b);
    if (jointsDirty_) BuildJoints();
    // Only now are the old shapes free of users: the rebuilt objects and bodies have been given
    // their new ones.
    graveyard_.clear();
    compoundGraveyard_.clear();
}

// Depth is the number of ancestors, so a parent body comes before its children, as WriteBack
// needs. Equal depths keep their order, and listIndex is renewed because RemoveBody finds its slot
// by it.
void PhysicsWorld::SortBodies() {
    orderDirty_ = false;
    for (BodyState* b : bodies_) {
        b->depth = 0;
        for (Transform* t = b->owner->transform()->parent(); t; t = t->parent()) ++b->depth;
    }
    std::stable_sort(bodies_.begin(), bodies_.end(), [](BodyState* a, BodyState* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->listIndex = i;
}

// Rebuilds the shape and decides where it lives: a solid collider on a body becomes a part of that
// body, while a static collider or a trigger gets a collision object of its own.
void PhysicsWorld::BuildCollider(ColliderState* s) {
    Collider* c = s->owner;
    Transform* t = c->transform();
    std::string error;
    Vector3 scale = t->lossyScale();
    auto shape = BuildShape(*c, scale, s->body != nullptr, error);
    if (!error.empty()) Log::Line(TypeNameOf(*c) + " on '" + c->gameObject()->name + "': " + error);
    // The old shape must stay alive for now: RemoveOwnObject may still ask for its bounds to wake
    // the neighbours, and a compound may still contain it.
    if (s->shape) graveyard_.push_back(std::move(s->shape));
    s->shape = std::move(shape);
    s->builtScale = scale;
    s->seenVersion = t->version();
    s->layer = SafeLayer(c->gameObject()->layer);
    s->shapeDirty = false;
    // Read before childIndex is reset. A part that has just become a trigger or lost its shape
    // must still make its body rebuild, or the old child would remain in the compound.
    bool wasPart = s->childIndex >= 0;
    s->trigger = c->isTrigger();
    bool isPart = s->shape && s->body && !s->trigger;
    if (s->shape && (!s->body || s->trigger)) {
        if (s->body) s->local = PoseOf(s->body->owner->transform()).inverse() * ColliderPose(c);
        AddOwnObject(s);
    } else {
        RemoveOwnObject(s, true);
    }
    if (!isPart) s->childIndex = -1;
    if (s->body && (wasPart || isPart)) s->body->dirty = true;
}

// Creates the object on first use and reuses it after that. An object already in the world is
// taken out and added again, so that its new shape, flags and filter group are registered afresh.
void PhysicsWorld::AddOwnObject(ColliderState* s) {
    if (!s->object) {
        s->object = std::make_unique<btCollisionObject>();
        // The cast matters: the pointer is stored as void* and the pair filter reads it back as
        // WorldObject*, so exactly that base address must go in.
        s->object->setUserPointer(static_cast<WorldObject*>(s));
    }
    btCollisionObject* o = s->object.get();
    if (s->inWorld) {
        world_->removeCollisionObject(o);
        s->inWorld = false;
    }
    o->setCollisionShape(s->shape->shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body follows it every step; plain static geometry sleeps.
    flags |= s->body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    if (s->body) {
        // The simulated pose is preferred to the transform, which may show an interpolated one.
        // Offset(-com) turns Bullet's centre-of-mass pose into the object's pose.
        btTransform bodyPose = s->body->rb ? s->body->rb->getWorldTransform() * Offset(-s->body->com)
                                           : PoseOf(s->body->owner->transform());
        o->setWorldTransform(bodyPose * s->local);
        o->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o->setWorldTransform(ColliderPose(s->owner));
        o->forceActivationState(ISLAND_SLEEPING);
    }
    world_->addCollisionObject(o, s->body ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter);
    s->inWorld = true;
    if (!s->body) WakeAround(o);  // bodies asleep where it appeared
}

// Takes the object out of the world but keeps it for reuse. Waking has to come first, while the
// object still has its place and shape; without it, sleeping bodies would hang in the air.
void PhysicsWorld::RemoveOwnObject(ColliderState* s, bool wake) {
    if (!s->inWorld) return;
    if (wake && !s->body) WakeAround(s->object.get());  // what rested on it falls
    world_->removeCollisionObject(s->object.get());
    s->inWorld = false;
}

// Activates dynamic rigid bodies whose broadphase boxes touch the object's box. The object needs a
// valid shape.
void PhysicsWorld::WakeAround(const btCollisionObject* object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            if (o && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject())
                o->activate(true);
            // Returning true keeps the search going past the first hit.
            return true;
        }
    } waker;
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    // Bodies at rest may sit a hair away from the surface, so the box is grown by 0.05 on each
    // side to reach them.
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - pad, hi + pad, waker);
}

// Builds or rebuilds the Bullet body from its members: save pose and velocity, take it out, gather
// parts, make the shape, apply settings, restore motion and add it again. An existing btRigidBody
// is reused, so pointers to it stay valid.
void PhysicsWorld::BuildBody(BodyState* b) {
    Rigidbody* r = b->owner;
    Transform* t = r->transform();
    bool existed = b->rb != nullptr;
    bool wasKinematic = b->kinematic;
    // A running dynamic body keeps its simulated pose (the transform may show an
    // interpolated one); otherwise the transform says where it is.
    bool fromBody = existed && !b->kinematic && t->version() == b->seenVersion;
    btTransform objPose = fromBody ? b->rb->getWorldTransform() * Offset(-b->com) : PoseOf(t);
    // A rebuild carries on with the live velocity; a first build starts from the one on the
    // component, which RemoveBody saved there.
    btVector3 lin = existed ? b->rb->getLinearVelocity() : ToBt(r->velocity_);
    btVector3 ang = existed ? b->rb->getAngularVelocity() : ToBt(r->angularVelocity_);
    // Bullet files a body by its flags when it is added, so it must be out of the world while
    // shape, mass and kinematic state change.
    if (existed && b->inWorld) {
        world_->removeRigidBody(b->rb.get());
        b->inWorld = false;
    }

    // Parts and the centre of mass, relative to the object's pose.
    btTransform inv = PoseOf(t).inverse();
    b->parts.clear();
    btVector3 com(0, 0, 0);
    float volume = 0.0f;
    for (ColliderState* s : b->members) {
        s->local = inv * ColliderPose(s->owner);
        if (s->shape && !s->trigger) {
            b->parts.push_back(s);
            // Parts are weighted by volume. Volumes 1 and 3 at x = 0 and x = 4 give a centre at x
            // = 3. The floor of 1e-6 keeps a shape without volume in the average and the divisor
            // above zero.
            float v = std::max(s->shape->volume, 1e-6f);
            com += s->local.getOrigin() * v;
            volume += v;
        } else {
            s->childIndex = -1;
        }
    }
    b->com = volume > 0.0f ? com / volume : btVector3(0, 0, 0);
    // The first argument turns on the compound's internal box tree, used here from nine parts up.
    auto compound = std::make_unique<btCompoundShape>(b->parts.size() > 8, static_cast<int>(b->parts.size()));
    for (size_t i = 0; i < b->parts.size(); ++i) {
        // Children are moved by -com so that the compound's origin is the centre of mass, which is
        // where Bullet puts a body's origin.
        compound->addChildShape(Offset(-b->com) * b->parts[i]->local, b->parts[i]->shape->shape.get());
        b->parts[i]->childIndex = static_cast<int>(i);
    }
    if (b->compound) compoundGraveyard_.push_back(std::move(b->compound));
    b->compound = std::move(compound);
    // One unrotated part (a collider on the body's own object, the usual case) skips the
    // compound: Bullet's compound dispatch costs on every contact and ray.
    b->direct = b->parts.size() == 1 &&
                std::fabs(std::fabs(b->compound->getChildTransform(0).getRotation().w()) - 1.0f) < 1e-6f;
    btCollisionShape* shape = b->direct ? b->parts[0]->shape->shape.get() : b->compound.get();
    if (!existed) {
        // The mass of 1 is a placeholder; ApplyBodySettings sets the real mass and inertia before
        // the body enters the world.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b->rb = std::make_unique<btRigidBody>(info);
        b->rb->setUserPointer(static_cast<WorldObject*>(b));
    } else {
        b->rb->setCollisionShape(shape);
    }
    b->kinematic = r->isKinematic_;
    // Tells BuildJoints that pivots computed against the earlier build no longer hold.
    ++b->builds;
    jointsDirty_ = true;
    ApplyBodySettings(b);
    b->rb->setCenterOfMassTransform(objPose * Offset(b->com));
    // For a kinematic body Bullet keeps the old pose as the one it moves from, and would
    // give a body just built (or rebuilt elsewhere) the speed of that jump in its first
    // step, flinging whatever it touches or is joined to.
    if (b->kinematic) b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    if (b->kinematic || (existed && wasKinematic)) {
        // Kinematic bodies move by pose; one that just turned physical starts at rest.
        lin.setZero();
        ang.setZero();
    }
    // Set after ApplyBodySettings and the pose, so that a rebuild in mid-flight does not interrupt
    // the motion.
    b->rb->setLinearVelocity(lin);
    b->rb->setAngularVelocity(ang);
    b->layer = SafeLayer(r->gameObject()->layer);
    world_->addRigidBody(b->rb.get(),
                         b->kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    b->inWorld = true;
    b->dirty = false;
    // A body that kept its simulated pose also keeps its earlier poses, so interpolation runs on
    // smoothly. In the other cases all three are set alike, so it does not glide in from an old
    // place.
    if (!existed || !fromBody) b->prevPose = b->curPose = b->shownPose = objPose;
    // Marks the transforms as seen; otherwise the next sync would take this build for a move by
    // the game.
    RecordVersions(b);
    PlaceFollowers(b);
}

// Copies the component's settings to the Bullet body, which must exist with its parts and compound
// built. It serves both a build and a running body, so each setting is written in both directions,
// on and off.
void PhysicsWorld::ApplyBodySettings(BodyState* b) {
    btRigidBody* rb = b->rb.get();
    Rigidbody* r = b->owner;
    // Both flags are cleared because setMassProps marks a body of zero mass as static, and one
    // that was kinematic would otherwise carry that along.
    int flags = (rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b->kinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb->setCollisionFlags(flags);
        // A NaN or infinite mass becomes 1, and zero or a negative mass becomes 1e-6, because
        // Bullet reads zero as immovable.
        float mass = std::isfinite(r->mass_) ? std::max(r->mass_, 1e-6f) : 1.0f;
        btVector3 inertia(0, 0, 0);
        if (b->parts.size() == 1)
            b->parts[0]->shape->shape->calculateLocalInertia(mass, inertia);
        else if (!b->parts.empty())
            b->compound->calculateLocalInertia(mass, inertia);
        else
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        rb->setMassProps(mass, inertia);
        // Left over from being kinematic, this state would keep a dynamic body from ever falling
        // asleep.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    rb->updateInertiaTensor();
    int bodyFlags = rb->getFlags();
    if (r->useGravity_ && !b->kinematic) {
        rb->setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity_));
    } else {
        // Without this flag Bullet would give the body the world's gravity again when it is added
        // or when the world's gravity changes.
        rb->setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    b->dampingDt = lastFixedDt_;
    // The conversion depends on the step length, so FixedStep calls this method again when dt
    // changes.
    rb->setDamping(DragToDamping(r->drag_, lastFixedDt_), DragToDamping(r->angularDrag_, lastFixedDt_));
    int k = r->constraints_;
    // A factor of 0 cancels movement along that world axis and 1 leaves it free.
    rb->setLinearFactor(btVector3(k & FreezePositionX ? 0.0f : 1.0f, k & FreezePositionY ? 0.0f : 1.0f,
                                  k & FreezePositionZ ? 0.0f : 1.0f));
    rb->setAngularFactor(btVector3(k & FreezeRotationX ? 0.0f : 1.0f, k & FreezeRotationY ? 0.0f : 1.0f,
                                   k & FreezeRotationZ ? 0.0f : 1.0f));
    if (r->collisionMode_ == CollisionDetectionMode::Continuous && !b->parts.empty()) {
        btVector3 centre;
        btScalar radius;
        b->compound->getBoundingSphere(centre, radius);
        // Bullet sweeps a sphere along the path once the body moves further than the threshold in
        // a step. With a bounding radius of 1 that is beyond 0.5, using a sphere of radius 0.4.
        rb->setCcdMotionThreshold(radius * 0.5f);
        rb->setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
        rb->setCcdSweptSphereRadius(0.0f);
    }
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Moves body and transform at once, without waiting for a sync. Linear and angular velocity are
// left as they are.
void PhysicsWorld::TeleportBody(Rigidbody* r, const btTransform& objPose) {
    btRigidBody* rb = Ready(r);
    BodyState* b = r->state_;
    if (!rb || !b) {
        // With no Bullet body the transform alone is moved, and a later build starts from it.
        r->transform()->SetPositionAndRotation(FromBt(objPose.getOrigin()), FromBt(objPose.getRotation()));
        return;
    }
    rb->setCenterOfMassTransform(objPose * Offset(b->com));
    // Equal poses leave interpolation nothing to blend, so the body is not shown sliding across
    // the gap.
    b->prevPose = b->curPose = objPose;
    WriteTransform(b, objPose);
    RecordVersions(b);
    world_->updateSingleAabb(rb);
    PlaceFollowers(b);
    if (!b->kinematic) rb->activate(true);
}

// ---- following transforms --------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    Flush();
    for (BodyState* b : bodies_) SyncBody(b);
    for (ColliderState* s : colliders_)
        if (!s->body && s->inWorld) SyncStatic(s);
    Flush();  // reparented or rescaled colliders found on the way
}

// With autoSync off, a query sees built objects at their last synced poses, and transform changes
// made since then are not picked up.
void PhysicsWorld::PrepareQuery() {
    if (autoSync) SyncTransforms();
    else Flush();
}

void PhysicsWorld::SyncBody(BodyState* b) {
    // A body waiting for a rebuild is left alone, since BuildBody reads its pose afresh.
    if (!b->rb || b->dirty) return;
    btRigidBody* rb = b->rb.get();
    Transform* t = b->owner->transform();
    int layer = SafeLayer(b->owner->gameObject()->layer);
    if (layer != b->layer) {
        b->layer = layer;
        world_->refreshBroadphaseProxy(rb);
    }
    uint64_t v = t->version();
    bool moved = false;
    if (b->kinematic) {
        // A requested move wins over a changed transform. It is used once, and movedThisStep tells
        // WriteBack to place the transform at the target after the step.
        if (b->hasMove) {
            // Only the target pose: Bullet derives the velocity that pushes bodies aside.
            b->hasMove = false;
            rb->setWorldTransform(b->moveTarget * Offset(b->com));
            b->movedThisStep = true;
            moved = true;
        } else if (v != b->seenVersion) {
            btTransform p = PoseOf(t) * Offset(b->com);
            rb->setWorldTransform(p);
            rb->setInterpolationWorldTransform(p);  // a teleport carries no velocity
            moved = true;
        }
    } else if (v != b->seenVersion) {
        btTransform pose = PoseOf(t);
        rb->setCenterOfMassTransform(pose * Offset(b->com));
        rb->activate(true);
        // The game placed the body here, so both ends of the interpolation start from the new
        // pose.
        b->prevPose = b->curPose = b->shownPose = pose;
        moved = true;
    }
    b->seenVersion = v;
    // Runs before the box is refreshed, because a moved part can change the body's bounds.
    UpdateMembers(b);
    if (moved) {
        world_->updateSingleAabb(rb);
        PlaceFollowers(b);
    }
}

// Finds members that moved relative to their body. The tests go from the widest change to the
// smallest: another owner, another scale, then a new local pose; the first two are left to the
// next Flush.
void PhysicsWorld::UpdateMembers(BodyState* b) {
    Transform* bt = b->owner->transform();
    bool haveInverse = false;
    btTransform inv;
    bool followersMoved = false;
    for (ColliderState* s : b->members) {
        Transform* t = s->owner->transform();
        uint64_t v = t->version();
        if (v == s->seenVersion) continue;
        s->seenVersion = v;
        if (s->owner != nullptr && t != bt && FindBody(s->owner) != b) {
            s->attachDirty = true;  // reparented away
            structuralDirty_ = true;
            continue;
        }
        if (t->lossyScale() != s->builtScale) {
            s->shapeDirty = true;
            structuralDirty_ = true;
            continue;
        }
        if (!haveInverse) {
            inv = PoseOf(bt).inverse();
            haveInverse = true;
        }
        btTransform local = inv * ColliderPose(s->owner);
        // Moving the body changes the versions of its children too, while their local poses stay
        // the same, so this is where an ordinary move ends.
        if (SamePose(local, s->local)) continue;
        s->local = local;
        if (s->childIndex < 0) {
            followersMoved = true;
        } else if (b->direct) {
            b->dirty = true;  // no compound to move the part in: rebuild with one
            structuralDirty_ = true;
        } else {
            // The part is moved in place, using the centre of mass from the last build; the last
            // argument makes the compound recompute its bounds.
            b->compound->updateChildTransform(s->childIndex, Offset(-b->com) * local, true);
        }
    }
    if (followersMoved) PlaceFollowers(b);
}

// Puts the members that have their own collision object, the triggers, at the body's simulated
// pose. Parts are not inWorld themselves and are skipped.
void PhysicsWorld::PlaceFollowers(BodyState* b) {
    btTransform pose;
    bool havePose = false;
    for (ColliderState* s : b->members) {
        if (!s->inWorld) continue;
        if (!havePose) {
            pose = b->rb ? b->rb->getWorldTransform() * Offset(-b->com) : PoseOf(b->owner->transform());
            havePose = true;
        }
        s->object->setWorldTransform(pose * s->local);
        world_->updateSingleAabb(s->object.get());
    }
}

void PhysicsWorld::SyncStatic(ColliderState* s) {
    Collider* c = s->owner;
    btCollisionObject* o = s->object.get();
    int layer = SafeLayer(c->gameObject()->layer);
    if (layer != s->layer) {
        s->layer = layer;
        world_->refreshBroadphaseProxy(o);
    }
    Transform* t = c->transform();
    uint64_t v = t->version();
    if (v == s->seenVersion) return;
    s->seenVersion = v;
    if (FindBody(c)) {  // moved under a body
        s->attachDirty = true;
        structuralDirty_ = true;
        return;
    }
    if (t->lossyScale() != s->builtScale) {
        s->shapeDirty = true;
        structuralDirty_ = true;
        return;
    }
    btTransform pose = ColliderPose(c);
    // A changed version does not always mean a changed pose; stopping here avoids waking the
    // neighbours for nothing.
    if (SamePose(pose, o->getWorldTransform())) return;
    // Woken at both places: bodies resting on the old spot must fall, and those at the new one
    // must react.
    WakeAround(o);
    o->setWorldTransform(pose);
    world_->updateSingleAabb(o);
    WakeAround(o);
}

// ---- stepping ----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    if (dt != lastFixedDt_) {
        lastFixedDt_ = dt;
        for (BodyState* b : bodies_)
            if (b->rb && !b->dirty) ApplyBodySettings(b);
    }
    SyncTransforms();
    // Stored before the solver changes it, since the speed before an impact cannot be read from
    // Bullet afterwards.
    for (BodyState* b : bodies_)
        if (b->rb) b->preStepVelocity = b->rb->getLinearVelocity();
    RefreshTriggerContacts();
    // With zero substeps Bullet advances by exactly dt in one go, without its own splitting or
    // interpolation.
    world_->stepSimulation(dt, 0);
    WriteBack();
    CollectContacts();
    DiffPairs();
    Dispatch();
    // The last step of this frame: show interpolated bodies between the last two steps.
    double leftover = Time::time() - Time::fixedTime();
    // A remainder smaller than dt means that no further step fits into this frame. With dt 0.02
    // and 0.01 left over, alpha is 0.5. The 1e-6 absorbs rounding when almost a whole step
    // remains.
    if (leftover + 1e-6 < dt) ApplyInterpolation(static_cast<float>(std::clamp(leftover / dt, 0.0, 1.0)));
}

void PhysicsWorld::BeginFrame() {
    // A frame without fixed steps still moves interpolated bodies along.
    float fixed = Time::fixedDeltaTime();
    if (fixed <= 0.0f || bodies_.empty()) return;
    double leftover = Time::time() - Time::fixedTime();
    if (leftover + 1e-6 >= fixed) return;  // steps follow; the last one interpolates
    ApplyInterpolation(static_cast<float>(std::clamp(leftover / fixed, 0.0, 1.0)));
}

// Changes the transform's version. The callers follow up with RecordVersions, or the next sync
// would read the write as a move by the game.
void PhysicsWorld::WriteTransform(BodyState* b, const btTransform& pose) {
    b->owner->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b->shownPose = pose;
}

void PhysicsWorld::RecordVersions(BodyState* b) {
    b->seenVersion = b->owner->transform()->version();
    for (ColliderState* s : b->members) s->seenVersion = s->owner->transform()->version();
}

// Copies the results of the step to the transforms and shifts curPose into prevPose, which gives
// ApplyInterpolation its two ends.
void PhysicsWorld::WriteBack() {
    if (orderDirty_) SortBodies();
    // Parents first, so a child body's world pose is set against its parent's new pose;
    // versions are recorded after every write, since a parent's write bumps its children.
    written_.clear();
    for (BodyState* b : bodies_) {
        if (!b->rb || !b->inWorld) continue;
        if (b->kinematic) {
            if (!b->movedThisStep) continue;
            b->movedThisStep = false;
            b->prevPose = b->curPose;
            b->curPose = b->moveTarget;
            WriteTransform(b, b->moveTarget);
            written_.push_back(b);
            continue;
        }
        btTransform pose = b->rb->getWorldTransform() * Offset(-b->com);
        // Being asleep is not enough to skip: prevPose must also have caught up with curPose, or
        // an interpolated body would stop short of its resting place.
        if (!b->rb->isActive() && SamePose(pose, b->curPose) && SamePose(b->prevPose, b->curPose)) continue;
        b->prevPose = b->curPose;
        b->curPose = pose;
        PlaceFollowers(b);
        // Interpolated bodies keep their shown pose for now; ApplyInterpolation moves them from
        // the stored poses.
        if (b->owner->interpolation_ == RigidbodyInterpolation::None) {
            WriteTransform(b, pose);
            written_.push_back(b);
        }
    }
    for (BodyState* b : written_) RecordVersions(b);
}

// Blends from the step before last to the last one: alpha 0 shows prevPose and 1 shows curPose, so
// what is shown trails the simulation by up to one step. The Bullet bodies are not touched.
void PhysicsWorld::ApplyInterpolation(float alpha) {
    written_.clear();
    for (BodyState* b : bodies_) {
        if (!b->rb || b->kinematic || b->owner->interpolation_ != RigidbodyInterpolation::Interpolate) continue;
        if (b->owner->transform()->version() != b->seenVersion) continue;  // the game moved it: leave it
        btTransform pose;
        pose.setOrigin(b->prevPose.getOrigin().lerp(b->curPose.getOrigin(), alpha));
        pose.setRotation(b->prevPose.getRotation().slerp(b->curPose.getRotation(), alpha));
        // Skipping an unchanged pose avoids a needless version change on the transform and its
        // children.
        if (SamePose(pose, b->shownPose)) continue;
        WriteTransform(b, pose);
        written_.push_back(b);
    }
    for (BodyState* b : written_) RecordVersions(b);
}

// ---- settings ------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 g) {
    // Kept here as well, because ApplyBodySettings reads it when a body is built or its settings
    // change.
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet updates awake bodies only; sleeping ones must feel it too.
    for (BodyState* b : bodies_)
        if (b->rb && !b->kinematic && b->owner->useGravity_) {
            b->rb->setGravity(ToBt(g));
            b->rb->activate(true);
        }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Bit b of layer a's mask holds the answer: for layers 3 and 5, bit 5 of layerMasks_[3]. One
    // lookup is enough because SetLayerCollision writes both directions.
    return (layerMasks_[SafeLayer(a)] >> SafeLayer(b)) & 1u;
}

// The numbers are used directly as index and shift, so callers must pass valid layers.
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    // Pairs already found were filtered under the old matrix: find them again.
    for (ColliderState* s : colliders_)
        if (s->inWorld && (s->layer == a || s->layer == b)) world_->refreshBroadphaseProxy(s->object.get());
    for (BodyState* bd : bodies_)
        if (bd->inWorld && (bd->layer == a || bd->layer == b)) world_->refreshBroadphaseProxy(bd->rb.get());
}

namespace {
uint64_t KeyOf(const Collider* c) { return PackId(c->GetInstanceID()); }
}  // namespace

void PhysicsWorld::SetIgnorePair(Collider* a, Collider* b, bool ignore) {
    uint64_t x = KeyOf(a), y = KeyOf(b);
    // The smaller key goes first, so (a, b) and (b, a) give the same entry. IgnoredPair and
    // PairAllowed must order theirs the same way.
    IgnoreKey k{std::min(x, y), std::max(x, y)};
    bool present = std::find(ignored_.begin(), ignored_.end(), k) != ignored_.end();
    if (ignore == present) return;
    if (ignore) ignored_.push_back(k);
    else std::erase(ignored_, k);
    // Makes the bodies' part lists current, since the filter reads collider ids from them.
    Flush();
    if (ColliderState* s = a->state_) {
        if (s->body && s->body->inWorld) world_->refreshBroadphaseProxy(s->body->rb.get());
        else if (s->inWorld) world_->refreshBroadphaseProxy(s->object.get());
    }
}

bool PhysicsWorld::IgnoredPair(Collider* a, Collider* b) const {
    uint64_t x = KeyOf(a), y = KeyOf(b);
    IgnoreKey k{std::min(x, y), std::max(x, y)};
    return std::find(ignored_.begin(), ignored_.end(), k) != ignored_.end();
}

// Called by Bullet for pairs whose boxes overlap. If either object lacks a user pointer, the usual
// group and mask test applies; otherwise PairAllowed decides.
bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* r0 = o0 ? static_cast<const WorldObject*>(o0->getUserPointer()) : nullptr;
    auto* r1 = o1 ? static_cast<const WorldObject*>(o1->getUserPointer()) : nullptr;
    if (!r0 || !r1)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    return owner->PairAllowed(r0, r1);
}

// Applies the tests in turn: same body, layers, triggers and immovable pairs, then the ignore
// list. The list comes last because it needs a search for each combination of colliders.
bool PhysicsWorld::PairAllowed(const WorldObject* r0, const WorldObject* r1) const {
    struct Info {
        int layer;
        const BodyState* body;
        bool dynamic, trigger;
    };
    auto describe = [](const WorldObject* r) {
        if (r->kind == WorldObject::Kind::Body) {
            auto* b = static_cast<const BodyState*>(r);
            return Info{b->layer, b, !b->kinematic, false};
        }
        auto* s = static_cast<const ColliderState*>(r);
        // A collider with its own object never counts as dynamic, even on a dynamic body, because
        // it only follows that body.
        return Info{s->layer, s->body, false, s->trigger};
    };
    Info a = describe(r0), b = describe(r1);
    if (a.body && a.body == b.body) return false;  // a body never meets its own triggers
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) {
        // Triggers report bodies, not the level geometry they are placed in.
        if (!a.body && !b.body) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;  // static and kinematic things do not push each other
    }
    if (ignored_.empty()) return true;
    // Hands over the collider ids behind an object: its own for a lone collider, those of its
    // parts for a body.
    auto each = [](const WorldObject* r, auto&& fn) {
        if (r->kind == WorldObject::Kind::Collider) fn(static_cast<const ColliderState*>(r)->id);
        else
            for (const ColliderState* s : static_cast<const BodyState*>(r)->parts) fn(s->id);
    };
    bool ignored = false;
    each(r0, [&](ObjectId x) {
        each(r1, [&](ObjectId y) {
            uint64_t px = PackId(x), py = PackId(y);
            IgnoreKey k{std::min(px, py), std::max(px, py)};
            if (std::find(ignored_.begin(), ignored_.end(), k) != ignored_.end()) ignored = true;
        });
    });
    return !ignored;
}

// ---- reset -----------------------------------------------------------------------------------------

void PhysicsWorld::OnReset() {
    // Every object is about to be deleted: drop all state without callbacks.
    for (JointState* j : joints_) {
        // Constraints go before the bodies they refer to are deleted.
        DropConstraint(j);
        j->owner->state_ = nullptr;
        delete j;
    }
    joints_.clear();
    jointsDirty_ = false;
    pairs_.clear();
    nextPairs_.clear();
    raw_.clear();
    events_.clear();
    exits_.clear();
    for (ColliderState* s : colliders_) {
        if (s->inWorld) world_->removeCollisionObject(s->object.get());
        // With state_ cleared, a later RemoveCollider from the component returns at once and does
        // not touch freed memory.
        s->owner->state_ = nullptr;
        delete s;
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->rb.get());
        b->owner->state_ = nullptr;
        delete b;
    }
    colliders_.clear();
    bodies_.clear();
    graveyard_.clear();
    compoundGraveyard_.clear();
    ignored_.clear();
    structuralDirty_ = false;
    orderDirty_ = false;
    for (auto& m : layerMasks_) m = ~0u;
    hitTriggers = true;
    autoSync = false;
    // The body list is empty by now, so this only restores the value for the world and for bodies
    // added later.
    SetGravity({0.0f, -9.81f, 0.0f});
}

}  // namespace eng::physics
