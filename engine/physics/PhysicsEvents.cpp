// Contacts after a step turned into trigger and collision callbacks, and the per-contact
// material rules.
//
// Pairs are kept per pair of colliders (not per Bullet object), sorted by key, so one
// step's contacts are merged with the last step's pairs in one pass: new pairs enter,
// kept ones stay, missing ones exit. Callbacks run on a stable list: a callback that
// disables or destroys a collider only marks its pairs, and their Exit calls run after
// the current batch.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics {

namespace {
// Contacts closer than this count as touching (Bullet keeps points up to ~2 cm apart).
constexpr float kTouching = 0.01f;
// Slower than this along the surface, a contact grips with static friction.
constexpr float kSlideSpeed = 0.05f;

btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p) {
    if (const btRigidBody* rb = btRigidBody::upcast(o)) return rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition());
    return btVector3(0, 0, 0);
}
}  // namespace

// Bullet calls this for every contact point it adds or refreshes (objects carry
// CF_CUSTOM_MATERIAL_CALLBACK): both colliders' materials decide friction and bounce.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                  const btCollisionObjectWrapper* w1, int /*part1*/, int index1) {
    ColliderState* c0 = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    ColliderState* c1 = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
    if (!c0 || !c1) return false;
    const PhysicMaterial& m0 = c0->owner->material();
    const PhysicMaterial& m1 = c1->owner->material();
    btVector3 rel = PointVelocity(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                    PointVelocity(w1->getCollisionObject(), cp.getPositionWorldOnB());
    const btVector3& n = cp.m_normalWorldOnB;
    btVector3 tangential = rel - n * n.dot(rel);
    bool sliding = tangential.length2() > kSlideSpeed * kSlideSpeed;
    cp.m_combinedFriction = PhysicMaterial::Combine(sliding ? m0.dynamicFriction : m0.staticFriction, m0.frictionCombine,
                                                    sliding ? m1.dynamicFriction : m1.staticFriction, m1.frictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

ColliderState* PhysicsWorld::ColliderOf(const btCollisionObject* object, int child) {
    auto* r = static_cast<WorldObject*>(object->getUserPointer());
    if (!r) return nullptr;
    if (r->kind == WorldObject::Kind::Collider) return static_cast<ColliderState*>(r);
    auto* b = static_cast<BodyState*>(r);
    if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[child];
    return b->parts.empty() ? nullptr : b->parts[0];
}

void PhysicsWorld::RefreshTriggerContacts() {
    // Bullet keeps contact points across steps and only re-measures them along their old
    // normal, so a trigger jumped through by a teleport can keep a stale point for a step.
    // Triggers need no warm start: drop their points whenever the coming step will look at
    // the pair again (the same test Bullet's dispatcher makes); pairs left asleep keep theirs.
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if ((!o0->hasContactResponse() || !o1->hasContactResponse()) && (o0->isActive() || o1->isActive()))
            m->clearManifold();
    }
}

void PhysicsWorld::CollectContacts() {
    raw_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const float d = pt.getDistance();
            if (d > (trigger ? 0.0f : kTouching)) continue;
            ColliderState* c0 = ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->id.index < c0->id.index;
            RawContact rc;
            rc.a = swap ? c1 : c0;
            rc.b = swap ? c0 : c1;
            rc.key = (static_cast<uint64_t>(rc.a->id.index) << 32) | rc.b->id.index;
            rc.trigger = trigger;
            // Bullet's normal points from body1 to body0: from b to a unless swapped.
            rc.normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            rc.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            rc.separation = d;
            rc.impulse = pt.getAppliedImpulse();
            raw_.push_back(rc);
        }
    }
    std::stable_sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) { return x.key < y.key; });
}

void PhysicsWorld::FillCollision(Collision& out, ColliderState* self, ColliderState* other, size_t first, size_t last,
                                 bool selfIsA) {
    out.collider = other->owner;
    out.rigidbody = other->body ? other->body->owner : nullptr;
    out.gameObject = other->owner->gameObject();
    out.transform = other->owner->transform();
    out.contacts.clear();
    btVector3 impulse(0, 0, 0);
    for (size_t k = first; k < last; ++k) {
        const RawContact& rc = raw_[k];
        btVector3 n = selfIsA ? rc.normal : -rc.normal;
        out.contacts.push_back({FromBt(rc.point), FromBt(n), rc.separation, self->owner, other->owner});
        impulse += n * rc.impulse;
    }
    out.impulse = FromBt(impulse);
    btVector3 vSelf = self->body ? self->body->preStepVelocity : btVector3(0, 0, 0);
    btVector3 vOther = other->body ? other->body->preStepVelocity : btVector3(0, 0, 0);
    out.relativeVelocity = FromBt(vOther - vSelf);
}

namespace {
Rigidbody* BodyOf(const ColliderState* s) { return s && s->body ? s->body->owner : nullptr; }
}  // namespace

void PhysicsWorld::DiffPairs() {
    events_.clear();
    nextPairs_.clear();
    size_t i = 0, j = 0;
    while (i < raw_.size() || j < pairs_.size()) {
        uint64_t kr = i < raw_.size() ? raw_[i].key : UINT64_MAX;
        uint64_t kp = j < pairs_.size() ? pairs_[j].key : UINT64_MAX;
        if (kp < kr) {
            ContactPair& p = pairs_[j++];
            if (!p.dead) exits_.push_back({p.a, p.b, BodyOf(p.sa), BodyOf(p.sb), p.trigger, p.enteredA, p.enteredB});
            continue;
        }
        size_t e = i;
        while (e < raw_.size() && raw_[e].key == kr) ++e;
        const RawContact& first = raw_[i];
        EventKind kind = EventKind::Enter;
        ContactPair p;
        if (kp == kr) {
            ContactPair& old = pairs_[j++];
            if (!old.dead && old.trigger == first.trigger) {
                p = std::move(old);
                kind = EventKind::Stay;
            } else if (!old.dead) {
                // A collider became (or stopped being) a trigger while touching.
                exits_.push_back({old.a, old.b, BodyOf(old.sa), BodyOf(old.sb), old.trigger, old.enteredA, old.enteredB});
            }
        }
        if (kind == EventKind::Enter) {
            p.key = kr;
            p.a = first.a->owner;
            p.b = first.b->owner;
            p.trigger = first.trigger;
            p.dead = false;
            p.enteredA = p.enteredB = false;
        }
        p.sa = first.a;
        p.sb = first.b;
        if (!p.trigger) {
            FillCollision(p.forA, p.sa, p.sb, i, e, true);
            FillCollision(p.forB, p.sb, p.sa, i, e, false);
        }
        nextPairs_.push_back(std::move(p));
        events_.push_back({kind, nextPairs_.size() - 1});
        i = e;
    }
    std::swap(pairs_, nextPairs_);
}

void PhysicsWorld::Dispatch() {
    dispatching_ = true;
    DeliverExits();
    // Triggers first, then collisions; each in pair order, so runs repeat exactly.
    for (int pass = 0; pass < 2; ++pass) {
        const bool triggers = pass == 0;
        for (size_t k = 0; k < events_.size(); ++k) {
            ContactPair& p = pairs_[events_[k].pair];
            if (p.trigger != triggers || p.dead) continue;
            Collider* a = p.a.get();
            Collider* b = p.b.get();
            if (!a || !b) continue;
            p.enteredA = true;
            Deliver(a, b, events_[k].kind, p.trigger, &p.forA);
            if (p.dead || !(a = p.a.get()) || !(b = p.b.get())) continue;
            p.enteredB = true;
            Deliver(b, a, events_[k].kind, p.trigger, &p.forB);
        }
        DeliverExits();
    }
    events_.clear();
    dispatching_ = false;
    std::erase_if(pairs_, [](const ContactPair& p) { return p.dead; });
}

void PhysicsWorld::EndPairsOf(ColliderState* s) {
    bool any = false;
    for (ContactPair& p : pairs_) {
        if (p.dead || (p.sa != s && p.sb != s)) continue;
        exits_.push_back({p.a, p.b, BodyOf(p.sa), BodyOf(p.sb), p.trigger, p.enteredA, p.enteredB});
        p.dead = true;
        any = true;
    }
    if (!any || dispatching_) return;  // inside callbacks: they run after the current batch
    dispatching_ = true;
    DeliverExits();
    dispatching_ = false;
    std::erase_if(pairs_, [](const ContactPair& p) { return p.dead; });
}

void PhysicsWorld::DeliverExits() {
    while (!exits_.empty()) {
        std::vector<ExitEvent> batch;
        batch.swap(exits_);
        for (const ExitEvent& e : batch) {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            if (!a || !b) continue;  // deleted outright (DestroyImmediate): nothing to tell
            Collision forA, forB;
            if (!e.trigger) {
                forA.collider = b;
                forA.rigidbody = e.rb.get();
                forA.gameObject = b->gameObject();
                forA.transform = b->transform();
                forB.collider = a;
                forB.rigidbody = e.ra.get();
                forB.gameObject = a->gameObject();
                forB.transform = a->transform();
            }
            if (e.toA) Deliver(a, b, EventKind::Exit, e.trigger, &forA);
            if (!(a = e.a.get()) || !(b = e.b.get())) continue;
            if (e.toB) Deliver(b, a, EventKind::Exit, e.trigger, &forB);
        }
    }
}

void PhysicsWorld::Deliver(Collider* self, Collider* other, EventKind kind, bool trigger, const Collision* collision) {
    GameObject* go = self->gameObject();
    if (go->IsDestroying()) return;
    // Callbacks may add components: walk a snapshot of handles.
    std::vector<Handle<Component>> nested;
    auto& list = deliverDepth_ == 0 ? receivers_ : nested;
    ++deliverDepth_;
    list.clear();
    for (const auto& c : go->components()) list.emplace_back(c.get());
    Rigidbody* body = self->attachedRigidbody();
    if (body && body->gameObject() != go && !body->gameObject()->IsDestroying())
        for (const auto& c : body->gameObject()->components()) list.emplace_back(c.get());
    const ObjectId otherId = other->GetInstanceID();
    for (const Handle<Component>& h : list) {
        Component* c = h.get();
        if (!c || c->IsDestroying() || c->gameObject()->IsDestroying()) continue;
        if (!Object::Resolve(otherId)) break;
        if (trigger) {
            switch (kind) {
                case EventKind::Enter: c->OnTriggerEnter(other); break;
                case EventKind::Stay: c->OnTriggerStay(other); break;
                case EventKind::Exit: c->OnTriggerExit(other); break;
            }
        } else {
            switch (kind) {
                case EventKind::Enter: c->OnCollisionEnter(*collision); break;
                case EventKind::Stay: c->OnCollisionStay(*collision); break;
                case EventKind::Exit: c->OnCollisionExit(*collision); break;
            }
        }
    }
    --deliverDepth_;
}

}  // namespace eng::physics
