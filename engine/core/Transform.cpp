/*
 * Keeps the object tree and its poses, storing local values and working out world values on
 * demand. World setters convert their input to the parent's space and end in Changed(), which
 * stamps the transform and marks its branch stale; the next read through World() rebuilds stale
 * ancestors first, then this pose. Edits of the tree keep parent_ and the parent's children_ list
 * in step, and call detail::StructureChanged() before they touch either.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
uint64_t g_changeStamp = 0;
}

Transform::~Transform() {
    detail::StructureChanged();
    // Deleted with its object: the runtime has already unlinked the tree.
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    // Children are orphaned, not deleted. Their local values stay, so these now count as world
    // values and the cached poses have to go stale.
    for (Transform* c : children_) {
        c->parent_ = nullptr;
        c->Invalidate();
    }
}

void Transform::Changed() {
    // The stamp and the stale marks come before the hook, so an override that reads the world pose
    // gets the new one.
    localVersion_ = ++g_changeStamp;
    Invalidate();
    OnLocalChanged();
}

void Transform::Invalidate() {
    if (worldStale_) return;
    worldStale_ = true;
    for (Transform* c : children_) c->Invalidate();
}

const Transform::WorldPose& Transform::RebuildWorld() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // World() brings the parent up to date first, so a fresh transform has fresh ancestors,
        // and Invalidate() may stop at a stale one. The version is the larger stamp: 4 here under
        // a parent at 7 gives 7.
        const WorldPose& p = parent_->World();
        world_.matrix = p.matrix * local;
        world_.rotation = p.rotation * localRotation_;
        world_.scale = Vector3::Scale(localScale_, p.scale);
        world_.version = std::max(localVersion_, p.version);
    } else {
        world_.matrix = local;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.version = localVersion_;
    }
    worldStale_ = false;
    return world_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    detail::StructureChanged();
    // Taken before the links change, since afterwards the same calls would answer for the new
    // parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Children live in their parent's scene.
        int scene = parent_->gameObject()->scene_;
        // The whole subtree is walked, as each object stores its own scene. A transform that
        // becomes a root skips this and keeps the scene it had.
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->scene_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        Quaternion pr = parent_ ? parent_->rotation() : Quaternion::identity();
        localRotation_ = (pr.Inverse() * wr).normalized();
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Undoes the per-axis product in RebuildWorld(): world scale 6 under a parent scale of 2
        // gives local 3. A parent axis near zero keeps the world value instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // Needed even when the local values are kept, because the new parent alone moves the world
    // pose.
    Changed();
    GameObject* go = gameObject();
    go->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Takes the first child with a matching name at each level and does not go back to try a later
// namesake. Inactive children match too, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    detail::StructureChanged();
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Clamping
    // here is also what lets SetAsLastSibling() pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    parent_->Changed();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Works on a copy, because SetParent() erases each child from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

Vector3 Transform::position() const {
    // Needs only the parent's pose, so a stale transform is not rebuilt just to read its position.
    return parent_ ? parent_->World().matrix.MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).normalized() : q.normalized();
    Changed();
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace eng
