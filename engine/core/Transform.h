#pragma once
// Transform: position, rotation and scale of an object relative to its parent, and the
// ordered list of its children.
//
// The world pose (matrix, rotation, lossy scale and version) is kept on the transform
// and rebuilt once when read after a change. A change of the local pose marks the
// transform and its descendants stale; marking stops at a transform that is already
// stale, since everything below a stale transform is stale too.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // ---- hierarchy
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a path of child names ("Content/Buttons/Play").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // ---- local pose
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Changed(); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); Changed(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Changed(); }

    // ---- world pose
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const { return World().rotation; }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) { SetPosition(p); SetRotation(q); }
    Vector3 lossyScale() const { return World().scale; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const { return World().matrix; }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    // Bumped whenever this transform or one of its ancestors changes; systems that
    // mirror poses (physics bodies, renderers) compare it with what they last saw.
    uint64_t version() const { return World().version; }

protected:
    // Called after any change of the local pose (RectTransform recomputes layout).
    virtual void OnLocalChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    void Changed();
    // Marks this transform and everything below it stale.
    void Invalidate();

    struct WorldPose {
        Matrix4x4 matrix;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};
        uint64_t version = 0;  // the highest change stamp on the chain from the root
    };
    const WorldPose& World() const { return worldStale_ ? RebuildWorld() : world_; }
    const WorldPose& RebuildWorld() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t localVersion_ = 0;  // a stamp from one global counter, so the chain's maximum only grows
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
};

}  // namespace eng
