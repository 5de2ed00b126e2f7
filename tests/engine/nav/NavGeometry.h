#pragma once
// Hand-made triangle soup for nav tests: ground planes and boxes, wound outwards.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct Soup {
    std::vector<eng::Vector3> verts;
    std::vector<int> indices;

    void Quad(eng::Vector3 a, eng::Vector3 b, eng::Vector3 c, eng::Vector3 d) {
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // A horizontal square at height y, centred on (cx, cz).
    void Plane(float size, float y = 0.0f, float cx = 0.0f, float cz = 0.0f) {
        float h = size * 0.5f;
        Quad({cx - h, y, cz - h}, {cx - h, y, cz + h}, {cx + h, y, cz + h}, {cx + h, y, cz - h});
    }
    void Box(eng::Vector3 lo, eng::Vector3 hi) {
        using eng::Vector3;
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});  // top
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});  // bottom
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});  // -z
        Quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});  // +z
        Quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});  // -x
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});  // +x
    }
};

// The common fixture: a 20 x 20 m floor with a wall 10 m wide, 1 m thick and 2 m tall
// across its middle, so a walk from z = -6 to z = +6 must go round one of its ends.
inline const eng::Vector3 kWallMin{-5.0f, 0.0f, -0.5f};
inline const eng::Vector3 kWallMax{5.0f, 2.0f, 0.5f};
inline Soup PlaneWithWall() {
    Soup s;
    s.Plane(20.0f);
    s.Box(kWallMin, kWallMax);
    return s;
}

// Whether the segment a-b crosses the wall's footprint (in x/z), grown by `margin`.
inline bool CrossesWall(eng::Vector3 a, eng::Vector3 b, float margin = 0.0f) {
    float lo[2] = {kWallMin.x - margin, kWallMin.z - margin}, hi[2] = {kWallMax.x + margin, kWallMax.z + margin};
    float p[2] = {a.x, a.z}, d[2] = {b.x - a.x, b.z - a.z};
    float t0 = 0.0f, t1 = 1.0f;
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0.0f) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
