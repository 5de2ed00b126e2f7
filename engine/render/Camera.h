#pragma once
// Camera: draws the layers in its culling mask into its viewport rectangle. Several
// cameras draw in order of depth, lower first (a minimap camera with a small viewport
// and a higher depth draws over the main view).
//
// Screen points are pixels with the origin at the BOTTOM-LEFT of the screen, y up;
// their z is the distance in front of the camera along its forward axis. Viewport
// points are the same, normalised to the camera's own rectangle (0..1).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"

namespace eng {

template <class C> class TypeBuilder;

// Numbered as content files write them (names are accepted too).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};      // viewport, normalised to the screen
    int cullingMask = -1;       // bit per layer; -1 draws every layer
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units

    static void Reflect(TypeBuilder<Camera>& t);

    // The enabled camera tagged "MainCamera"; when none is tagged, the enabled camera
    // drawn first. Null when there is no enabled camera at all.
    static Camera* main();
    // Active and enabled cameras in drawing order (depth, then creation order).
    static std::vector<Camera*> allCameras();

    bool Renders(int layer) const { return layer >= 0 && layer < 32 && ((uint32_t(cullingMask) >> layer) & 1u); }

    Rect pixelRect() const;  // viewport in screen pixels
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }
    float aspect() const;

    // World to GL eye space: the camera's own space with Z flipped, so it looks down -Z
    // as GL expects (the world stays left-handed).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;  // GL clip space, depth -1..1
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Rays start on the near plane; only x and y of the point are used.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Whether a world-space box is (at least partly) inside the view frustum.
    bool IsVisible(const Bounds& worldBounds) const;
    // The six planes (x, y, z, w with w the offset; inside where positive) of the view
    // frustum in world space, for testing many boxes against one camera.
    void FrustumPlanes(Vector4 (&planes)[6]) const;
    static bool BoxInPlanes(const Vector4 (&planes)[6], const Bounds& worldBounds);

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    ~Camera() override;
    uint64_t creationOrder() const { return order_; }

private:
    uint64_t order_ = 0;
};

}  // namespace eng
