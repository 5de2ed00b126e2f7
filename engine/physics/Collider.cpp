/*
 * Passes a collider's life cycle and property changes on to the shared PhysicsWorld, and checks
 * mesh data. Enabling adds the collider there; while state_ is set, shape setters only flag a
 * change, which the world applies later in one go. Reads that depend on the built shape therefore
 * flush first. Disabling, destroying and the destructor use Existing() and accept a null world, so
 * teardown does not have to create one.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using physics::PhysicsWorld;

Collider::~Collider() {
    // Normally gone since OnDisable; this covers objects torn down without callbacks.
    if (state_)
        if (auto* w = PhysicsWorld::Existing()) w->RemoveCollider(this, false);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Existing()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (auto* w = PhysicsWorld::Existing()) w->ForgetCollider(this);
}

void Collider::ShapeChanged() {
    // Without state there is nothing to rebuild; the setter's value stays in its field.
    if (state_) PhysicsWorld::Get().ColliderChanged(this);
}

void Collider::SetIsTrigger(bool value) {
    // Setting the same value again must not cost a rebuild.
    if (value == isTrigger_) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;  // read at each contact: nothing to rebuild
}

void Collider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Uses the world's cached owner unless it is marked dirty. Otherwise the walk below starts at
    // this object and goes up, passing over disabled bodies, so the nearest active one wins.
    if (state_ && !state_->attachDirty) return state_->body ? state_->body->owner : nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<Rigidbody>())
            if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::GetWorldBounds(Vector3& min, Vector3& max) const {
    min = max = Vector3::zero();
    if (!state_) return;
    PhysicsWorld::Get().Flush();
    // Read again after Flush, which may have changed the state; a collider without a built shape
    // keeps the zero box.
    const physics::ColliderState* s = state_;
    if (!s || !s->shape) return;
    btVector3 lo, hi;
    if (s->inWorld) {
        s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), lo, hi);
    } else if (s->body && s->body->rb && s->childIndex >= 0) {
        // A part of a compound has no world pose of its own: it is the body's pose times the
        // child's local transform.
        btTransform pose = s->body->rb->getWorldTransform() * s->body->compound->getChildTransform(s->childIndex);
        s->shape->shape->getAabb(pose, lo, hi);
    } else {
        return;
    }
    min = physics::FromBt(lo);
    max = physics::FromBt(hi);
}

// ---- MeshCollider ---------------------------------------------------------------------------

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

// Stops at the first fault and leaves error untouched on success. Ranges are checked after the
// count, so with 3 vertices an index of 3 fails. Vertices must be finite even if no triangle uses
// them.
bool MeshCollider::Validate(std::string& error) const {
    if (vertices_.empty() || indices_.empty()) {
        error = "mesh has no triangles";
        return false;
    }
    if (indices_.size() % 3 != 0) {
        error = "mesh index count " + std::to_string(indices_.size()) + " is not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < indices_.size(); ++i)
        if (indices_[i] < 0 || indices_[i] >= static_cast<int>(vertices_.size())) {
            error = "mesh index " + std::to_string(i) + " (" + std::to_string(indices_[i]) + ") is outside the " +
                    std::to_string(vertices_.size()) + " vertices";
            return false;
        }
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector3& v = vertices_[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            error = "mesh vertex " + std::to_string(i) + " is not a finite number";
            return false;
        }
    }
    return true;
}

}  // namespace eng
