// Collision shapes built from the collider components, and their triangles for the
// navigation baker.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace eng::physics {

namespace {
// Turns collider components into Bullet shapes for the simulation, and into world-space triangles
// for navigation baking. BuildShape bakes the object's scale into the dimensions, so the poses
// from PoseOf and ColliderPose carry rotation and position alone. Each shape also gets a volume,
// which PhysicsWorld uses to weigh the parts of a body when it looks for the centre of mass.
// Tessellate works from the same components without Bullet: it appends triangles to the caller's
// lists, with AddOutward settling the winding for boxes, spheres and capsules, and mesh indices
// copied as they are or flipped under a mirroring scale.
constexpr float kMinExtent = 1e-4f;  // Bullet shapes degenerate below this

// A sphere cannot become an ellipsoid, so its radius follows the largest axis magnitude: scale (1,
// -3, 2) gives 3.
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Radius scale and axis scale of a capsule running along `axis`.
void CapsuleScales(Vector3 scale, int axis, float& radial, float& along) {
    // Magnitudes only, since a mirrored axis must not produce a negative radius or length.
    Vector3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    along = a[axis];
    // The two axes across the capsule are found by wrapping modulo 3. With scale (2, 3, -4) and
    // axis 1, along is 3 and radial is max(4, 2) = 4.
    radial = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
}

// NaN and infinity both fail here; negative numbers pass and are checked separately.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Scale is left out on purpose: the shapes already contain it, and applying it here would count it
// twice.
btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

// The centre goes through TransformPoint, so the collider's offset is scaled and rotated with its
// object, while the shape itself receives just the rotation.
btTransform ColliderPose(const Collider* c) {
    const Transform* t = c->transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(c->center())));
}

// A bad number sets error but still yields a shape built from a fallback value, so the caller
// should log error even when the result is not null. Null comes back in one case, a mesh that
// fails Validate. The caller passes error in empty, as success does not clear it.
std::unique_ptr<ShapeData> BuildShape(const Collider& c, Vector3 scale, bool forBody, std::string& error) {
    auto d = std::make_unique<ShapeData>();
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    switch (c.shapeType()) {
        case Collider::ShapeType::Box: {
            Vector3 size = static_cast<const BoxCollider&>(c).size();
            if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0)
                error = "box size must be finite and not negative";
            // Non-finite sizes become a unit box. Negative ones are kept, because the half extents
            // below take magnitudes.
            if (!Finite(size)) size = Vector3::one();
            // Bullet wants half extents: size 2 at scale 3 gives 3. A flat box, with size 0 on one
            // axis, is raised to kMinExtent there.
            btVector3 half(std::max(std::fabs(size.x * scale.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.y * scale.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.z * scale.z) * 0.5f, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin sits inside a box; thin boxes need a thinner one to keep their size.
            box->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f));
            d->volume = 8.0f * half.x() * half.y() * half.z();
            d->shape = std::move(box);
            break;
        }
        case Collider::ShapeType::Sphere: {
            float r = static_cast<const SphereCollider&>(c).radius();
            if (!std::isfinite(r) || r < 0) {
                error = "sphere radius must be finite and not negative";
                // A negative radius is reported but then used by magnitude; only NaN or infinity
                // is replaced.
                if (!std::isfinite(r)) r = 0.5f;
            }
            r = std::max(std::fabs(r) * MaxAbs(scale), kMinExtent);
            d->shape = std::make_unique<btSphereShape>(r);
            d->volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case Collider::ShapeType::Capsule: {
            const auto& cc = static_cast<const CapsuleCollider&>(c);
            float r = cc.radius(), h = cc.height();
            int axis = cc.direction();
            if (axis < 0 || axis > 2) {
                error = "capsule direction must be 0, 1 or 2 (X, Y, Z)";
                // Falls back to Y, so the axis indexing in CapsuleScales stays in range.
                axis = 1;
            }
            if (!std::isfinite(r) || !std::isfinite(h) || r < 0 || h < 0) {
                error = "capsule radius and height must be finite and not negative";
                if (!std::isfinite(r)) r = 0.5f;
                if (!std::isfinite(h)) h = 2.0f;
            }
            float radial, along;
            CapsuleScales(scale, axis, radial, along);
            r = std::max(std::fabs(r) * radial, kMinExtent);
            // The component's height includes both caps, while Bullet takes the cylinder part
            // alone. Radius 0.5 and height 2 give a cylinder of 1; a height below the diameter
            // clamps to 0 and leaves a sphere.
            float cyl = std::max(std::fabs(h) * along - 2.0f * r, 0.0f);
            if (axis == 0) d->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) d->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else d->shape = std::make_unique<btCapsuleShape>(r, cyl);
            // The cylinder plus two half spheres, which together make one full sphere.
            d->volume = Mathf::PI * r * r * cyl + 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case Collider::ShapeType::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            if (!m.Validate(error)) return nullptr;
            const auto& v = m.vertices();
            d->meshVerts.reserve(v.size() * 3);
            // The box starts inverted, so the first vertex sets both corners.
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            for (const Vector3& p : v) {
                btVector3 q(p.x * scale.x, p.y * scale.y, p.z * scale.z);
                d->meshVerts.insert(d->meshVerts.end(), {q.x(), q.y(), q.z()});
                lo.setMin(q);
                hi.setMax(q);
            }
            btVector3 ext = hi - lo;
            // The bounding box stands in for the true mesh volume. Flat meshes have a zero extent,
            // which is raised so the weight does not vanish.
            d->volume = std::max(ext.x(), kMinExtent) * std::max(ext.y(), kMinExtent) * std::max(ext.z(), kMinExtent);
            // Bullet's triangle mesh shape is meant for geometry that does not move, so any
            // collider belonging to a body gets a convex hull, even when convex is off.
            if (m.convex() || forBody) {
                auto hull = std::make_unique<btConvexHullShape>(d->meshVerts.data(), static_cast<int>(v.size()),
                                                                static_cast<int>(3 * sizeof(float)));
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);  // hull margins grow the shape: keep it tight
                d->shape = std::move(hull);
                // The hull has copied its points, so the flat array is no longer needed.
                d->meshVerts.clear();
            } else {
                // Bullet keeps pointers into these arrays and does not copy them. ShapeData
                // therefore owns the indices, the vertices and meshArray, and none of them may
                // change or be freed while the shape is in use.
                d->meshIndices = m.indices();
                d->meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(d->meshIndices.size() / 3), d->meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(v.size()), d->meshVerts.data(),
                    static_cast<int>(3 * sizeof(float)));
                d->shape = std::make_unique<btBvhTriangleMeshShape>(d->meshArray.get(), true);
            }
            break;
        }
    }
    return d;
}

// ---- triangles for the navigation baker ---------------------------------------------------

namespace {
// Adds a triangle wound outwards: Cross(b - a, c - a) points away from `inside`.
void AddOutward(std::vector<Vector3>& verts, std::vector<int>& indices, Vector3 a, Vector3 b, Vector3 c,
                Vector3 inside) {
    // The length of this cross product is twice the triangle's area, and its direction follows the
    // winding.
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-14f) return;  // degenerate (pole of a sphere)
    Vector3 centroid = (a + b + c) / 3.0f;
    // Swapping two corners reverses the normal, so callers may pass corners in either order.
    if (Vector3::Dot(n, centroid - inside) < 0) std::swap(b, c);
    // Corners are not shared between triangles: each call adds three new vertices, numbered after
    // whatever the list already holds.
    int base = static_cast<int>(verts.size());
    verts.push_back(a);
    verts.push_back(b);
    verts.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// A capsule from p0 to p1 (a sphere when they coincide), as latitude rings.
void AddRounded(std::vector<Vector3>& verts, std::vector<int>& indices, Vector3 p0, Vector3 p1, float r,
                Quaternion rot, int axis) {
    constexpr int kRings = 6;     // per full sphere; even, so the equator is a ring
    constexpr int kSegments = 8;  // around the axis
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Three perpendicular directions: the capsule axis and two across it. Axis 1 gives up, forward
    // and right, each turned by rot.
    Vector3 a = rot * axes[axis], u = rot * axes[(axis + 1) % 3], w = rot * axes[(axis + 2) % 3];
    // Rings from the p1 pole down to the p0 pole; the equator appears twice (once per cap).
    std::vector<std::vector<Vector3>> rings;
    for (int half = 0; half < 2; ++half) {
        Vector3 centre = half == 0 ? p1 : p0;
        // The first half runs i from 0 to 3 around p1 and the second from 3 to 6 around p0, giving
        // 8 rings. The band between the two equators becomes the cylinder wall.
        for (int i = half == 0 ? 0 : kRings / 2; i <= (half == 0 ? kRings / 2 : kRings); ++i) {
            float phi = Mathf::PI * static_cast<float>(i) / kRings;
            std::vector<Vector3> ring;
            for (int s = 0; s < kSegments; ++s) {
                float th = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
                // phi is the angle from the axis: 0 is the p1 pole, 90 degrees the equator, 180
                // degrees the p0 pole.
                Vector3 dir = a * std::cos(phi) + (u * std::cos(th) + w * std::sin(th)) * std::sin(phi);
                ring.push_back(centre + dir * r);
            }
            rings.push_back(std::move(ring));
        }
    }
    Vector3 seg = p1 - p0;
    float len2 = seg.sqrMagnitude();
    auto core = [&](Vector3 p) {
        // For a sphere the segment has no length, and dividing by len2 would give NaN.
        if (len2 < 1e-12f) return p0;
        // The nearest point on the core segment lies inside the capsule, which makes it a sound
        // reference for the outward test, even on a long cylinder.
        float t = Mathf::Clamp01(Vector3::Dot(p - p0, seg) / len2);
        return p0 + seg * t;
    };
    // Seven bands of 8 quads make 112 candidate triangles. The poles drop 16, leaving 96 for a
    // capsule; a sphere also loses the 16 of its zero-height middle band.
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int s = 0; s < kSegments; ++s) {
            int n = (s + 1) % kSegments;
            Vector3 q00 = rings[i][s], q01 = rings[i][n], q10 = rings[i + 1][s], q11 = rings[i + 1][n];
            AddOutward(verts, indices, q00, q10, q11, core((q00 + q10 + q11) / 3.0f));
            AddOutward(verts, indices, q00, q11, q01, core((q00 + q11 + q01) / 3.0f));
        }
}
}  // namespace

void Tessellate(const Collider& c, std::vector<Vector3>& verts, std::vector<int>& indices) {
    const Transform* t = c.transform();
    Vector3 scale = t->lossyScale();
    Quaternion rot = t->rotation();
    switch (c.shapeType()) {
        case Collider::ShapeType::Box: {
            Vector3 h = static_cast<const BoxCollider&>(c).size() * 0.5f;
            Vector3 corner[8];
            // Bits 0, 1 and 2 of i choose the sign on X, Y and Z: corner 5 is +x, -y, +z.
            for (int i = 0; i < 8; ++i)
                corner[i] = t->TransformPoint(c.center() + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y,
                                                                   i & 4 ? h.z : -h.z});
            Vector3 mid = t->TransformPoint(c.center());
            // Faces as corner bit masks: the two axes that vary on each face.
            static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
            // Each face lists its corners around the edge, so splitting along the first and third
            // gives two triangles that cover it without overlap.
            for (const auto& f : faces) {
                AddOutward(verts, indices, corner[f[0]], corner[f[1]], corner[f[2]], mid);
                AddOutward(verts, indices, corner[f[0]], corner[f[2]], corner[f[3]], mid);
            }
            break;
        }
        case Collider::ShapeType::Sphere: {
            float r = std::fabs(static_cast<const SphereCollider&>(c).radius()) * MaxAbs(scale);
            Vector3 p = t->TransformPoint(c.center());
            AddRounded(verts, indices, p, p, r, rot, 1);
            break;
        }
        case Collider::ShapeType::Capsule: {
            const auto& cc = static_cast<const CapsuleCollider&>(c);
            int axis = cc.direction() >= 0 && cc.direction() <= 2 ? cc.direction() : 1;
            float radial, along;
            CapsuleScales(scale, axis, radial, along);
            float r = std::fabs(cc.radius()) * radial;
            // Half the distance between the cap centres: height 2 and radius 0.5 at scale 1 give
            // 0.5.
            float half = std::max(std::fabs(cc.height()) * along * 0.5f - r, 0.0f);
            Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
            Vector3 p = t->TransformPoint(c.center()), a = rot * axes[axis];
            AddRounded(verts, indices, p - a * half, p + a * half, r, rot, axis);
            break;
        }
        case Collider::ShapeType::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            std::string error;
            // An invalid mesh adds nothing, and both lists stay as they were.
            if (!m.Validate(error)) return;
            // A mirroring scale turns the winding inside out; flip it back.
            bool mirrored = scale.x * scale.y * scale.z < 0;
            // Taken before the vertices are appended, because the mesh's own indices start at 0
            // and must be shifted past the existing ones.
            int base = static_cast<int>(verts.size());
            for (const Vector3& v : m.vertices()) verts.push_back(t->TransformPoint(v + c.center()));
            const auto& idx = m.indices();
            // A trailing group of fewer than three indices is skipped.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                indices.push_back(base + idx[i]);
                indices.push_back(base + idx[mirrored ? i + 2 : i + 1]);
                indices.push_back(base + idx[mirrored ? i + 1 : i + 2]);
            }
            break;
        }
    }
}

}  // namespace eng::physics
