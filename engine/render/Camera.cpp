/*
 * Turns a camera's transform and lens fields into view and projection matrices, and builds the
 * frustum tests from them. Nothing is cached here: a call reads the transform, fields and screen
 * size afresh, so results follow a change at once, and loops do better to fetch planes or matrices
 * once. Enabled cameras sit in a shared registry, which main() and allCameras() search.
 * Conversions between screen and world go through viewport space, with z carried along as the
 * distance ahead of the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace eng {

using Cameras = RenderRegistry<Camera>;

void Camera::OnEnable() {
    // Zero means not stamped yet. The stamp is taken on the first enable only, so switching a
    // camera off and on keeps its place among cameras of equal depth.
    if (!order_) order_ = Cameras::NextStamp();
    Cameras::Add(this);
    Renderer::Get();  // joins the frame on first use
}
void Camera::OnDisable() { Cameras::Remove(this); }
// Repeats the removal for a camera destroyed while still registered, so the registry keeps no
// dangling pointer.
Camera::~Camera() { Cameras::Remove(this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out(Cameras::Items().begin(), Cameras::Items().end());
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->order_ < b->order_;
    });
    return out;
}

// One pass finds both candidates. Among tagged cameras the lowest stamp wins whatever the depth;
// the fallback uses the same ordering as allCameras().
Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* firstDrawn = nullptr;
    for (Camera* c : Cameras::Items()) {
        if (c->gameObject()->CompareTag("MainCamera") && (!tagged || c->order_ < tagged->order_)) tagged = c;
        if (!firstDrawn || c->depth < firstDrawn->depth || (c->depth == firstDrawn->depth && c->order_ < firstDrawn->order_))
            firstDrawn = c;
    }
    return tagged ? tagged : firstDrawn;
}

Rect Camera::pixelRect() const {
    float sw = float(Screen::width()), sh = float(Screen::height());
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Clamps the edges, not the width, so a viewport hanging off the screen is cut: x -0.5 with
    // width 1 covers 0 to 0.5.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * sw, y0 * sh, std::max(0.0f, x1 - x0) * sw, std::max(0.0f, y1 - y0) * sh};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Quaternion inv = t->rotation().Inverse();
    // Inverse of a rotation and translation; the transform's scale is left out, so a scaled parent
    // does not distort the view.
    Matrix4x4 m = Matrix4x4::TRS(inv * -t->position(), inv, Vector3::one());
    // Left-handed camera space (Z forward) to GL eye space (looking down -Z).
    for (int c = 0; c < 4; ++c) m.m[c][2] = -m.m[c][2];
    return m;
}

Matrix4x4 Camera::projectionMatrix() const {
    // These limits keep the divisions below finite when the clip planes are zero, equal or
    // swapped.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    float a = aspect();
    Matrix4x4 p;
    if (orthographic) {
        float size = std::max(orthographicSize, 1e-4f);
        p.m[0][0] = 1.0f / (size * a);
        p.m[1][1] = 1.0f / size;
        p.m[2][2] = -2.0f / (f - n);
        p.m[3][2] = -(f + n) / (f - n);
    } else {
        float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f);
        float cot = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
        p.m[0][0] = cot / a;
        p.m[1][1] = cot;
        p.m[2][2] = (f + n) / (n - f);
        p.m[2][3] = -1.0f;
        p.m[3][2] = 2.0f * f * n / (n - f);
        p.m[3][3] = 0.0f;
    }
    return p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 eye = worldToCameraMatrix().MultiplyPoint3x4(world);
    float dist = -eye.z;  // in front of the camera along its forward axis
    Matrix4x4 p = projectionMatrix();
    float cx = p.m[0][0] * eye.x + p.m[2][0] * eye.z;
    float cy = p.m[1][1] * eye.y + p.m[2][1] * eye.z;
    float w = orthographic ? 1.0f : dist;
    // Avoids dividing by zero in the camera's own plane while keeping the sign. Points behind the
    // camera come out mirrored, so callers must check that z is positive.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    return {(cx / w) * 0.5f + 0.5f, (cy / w) * 0.5f + 0.5f, dist};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // Half the view height at distance v.z: 60 degrees at distance 10 gives about 5.77. An
    // orthographic view has the same height at any distance.
    float halfH = orthographic ? orthographicSize
                               : std::tan(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f) * Mathf::Deg2Rad * 0.5f) * v.z;
    float halfW = halfH * aspect();
    Vector3 local{(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::FrustumPlanes(Vector4 (&planes)[6]) const {
    // Rows of the combined matrix added and subtracted (world space, unnormalised).
    Matrix4x4 m = viewProjectionMatrix();
    auto row = [&](int r) { return Vector4{m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; };
    Vector4 w = row(3);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, giving the
    // order left, right, bottom, top, near, far.
    for (int i = 0; i < 3; ++i) {
        Vector4 r = row(i);
        planes[i * 2] = {w.x + r.x, w.y + r.y, w.z + r.z, w.w + r.w};
        planes[i * 2 + 1] = {w.x - r.x, w.y - r.y, w.z - r.z, w.w - r.w};
    }
}

bool Camera::BoxInPlanes(const Vector4 (&planes)[6], const Bounds& b) {
    for (const auto& p : planes) {
        // The box's corner furthest along the plane normal decides.
        float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        // Rejects only a box wholly behind one plane. With plane (1, 0, 0, 5) and x extent 2,
        // centre x -6 gives 1 and passes, -8 gives -1 and fails. A box outside near a frustum
        // corner can still pass.
        if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
    }
    return true;
}

bool Camera::IsVisible(const Bounds& b) const {
    Vector4 planes[6];
    FrustumPlanes(planes);
    return BoxInPlanes(planes, b);
}

}  // namespace eng
