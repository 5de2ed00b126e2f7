// Builders for the primitive shapes of Mesh::Primitive.
#include <array>
#include <cmath>

#include "engine/render/Mesh.h"

namespace eng {
namespace {

// Collects one shape. The arrays p, n and uv run in parallel, so an index from Add names the same
// vertex in all three. Finish moves the arrays out, so a builder serves for one mesh.
struct Builder {
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(Vector3 pos, Vector3 normal, Vector2 t) {
        p.push_back(pos);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(p.size() - 1);
    }
    // A cell whose corners are listed bottom-left, bottom-right, top-right, top-left.
    void Quad(uint32_t bl, uint32_t br, uint32_t tr, uint32_t tl) {
        // Both halves share the bl-tr diagonal. Their winding need not be right here, as Triangle
        // turns each one to match its normals.
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }
    // Orients the triangle so its face agrees with the vertex normals (clockwise from the
    // front); slivers at the poles of a sphere have no area and are skipped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the area. At a sphere's pole a whole ring sits on
        // one point, so one half of each cell there collapses and ends here.
        if (face.sqrMagnitude() < 1e-14f) return;
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Rings of (segments + 1) vertices (the seam is doubled for the texture) joined in bands.
    void Bands(uint32_t first, int rings, int segments) {
        // Rings must be added from top to bottom, each with segments + 1 vertices. With 32
        // segments a row is 33 long, so the cell at r = 1, s = 0 has a = 33 above b = 66 and
        // becomes Quad(66, 67, 34, 33).
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t a = first + r * (segments + 1) + s;
                uint32_t b = a + (segments + 1);
                Quad(b, b + 1, a + 1, a);
            }
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go in first because the other setters check against their count; in another
        // order the normals and coordinates would be refused and the triangles dropped.
        m->SetVertices(std::move(p));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

constexpr int kSegments = 32;

// Unit direction in the horizontal plane: 0 points along +X and a quarter turn along +Z.
Vector3 Around(float phi) { return {std::cos(phi), 0, std::sin(phi)}; }

std::shared_ptr<Mesh> Cube() {
    Builder b;
    // Each face: outward normal and the direction that is "up" on its texture; right
    // follows so that Cross(up, right) is the normal.
    const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    }};
    for (const auto& [nrm, up] : faces) {
        Vector3 right = Vector3::Cross(nrm, up);
        // Half-length steps from the cube's middle: for the -Z face c is (0, 0, -0.5), right is
        // +X, and the bottom-left corner lands at (-0.5, -0.5, -0.5). Faces share no vertices, 24
        // in all, so each keeps its own flat normal and full texture.
        Vector3 c = nrm * 0.5f, u = right * 0.5f, v = up * 0.5f;
        uint32_t bl = b.Add(c - u - v, nrm, {0, 0});
        uint32_t br = b.Add(c + u - v, nrm, {1, 0});
        uint32_t tr = b.Add(c + u + v, nrm, {1, 1});
        uint32_t tl = b.Add(c - u + v, nrm, {0, 1});
        b.Quad(bl, br, tr, tl);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Sphere() {
    Builder b;
    // 17 rings make 16 bands; an odd number puts ring 8 exactly on the equator.
    const int rings = 17;
    for (int r = 0; r < rings; ++r) {
        float theta = Mathf::PI * float(r) / float(rings - 1);  // 0 at the top
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(kSegments);
            Vector3 dir = Around(phi) * std::sin(theta) + Vector3{0, std::cos(theta), 0};
            b.Add(dir * 0.5f, dir, {float(s) / kSegments, 1.0f - float(r) / float(rings - 1)});
        }
    }
    b.Bands(0, rings, kSegments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
    Builder b;
    // Two hemispheres of radius 0.5 whose centres sit 0.5 above and below the middle;
    // the band between their equators is the straight part.
    const int half = 8;
    int rings = 0;
    for (int hemi = 0; hemi < 2; ++hemi)
        for (int r = 0; r <= half; ++r) {
            // The second hemisphere continues where the first ended: theta runs from 0 to a
            // quarter turn, then on to a half turn. The equator ring therefore appears twice, at y
            // = 0.5 and y = -0.5, giving 18 rings.
            float theta = Mathf::PI * 0.5f * float(hemi * half + r) / float(half);
            float yCentre = hemi == 0 ? 0.5f : -0.5f;
            for (int s = 0; s <= kSegments; ++s) {
                float phi = 2 * Mathf::PI * float(s) / float(kSegments);
                Vector3 dir = Around(phi) * std::sin(theta) + Vector3{0, std::cos(theta), 0};
                Vector3 pos = dir * 0.5f + Vector3{0, yCentre, 0};
                // The texture's v follows height rather than angle: the equators at y = 0.5 and
                // -0.5 get 0.75 and 0.25, so the straight part takes the middle half.
                b.Add(pos, dir, {float(s) / kSegments, (pos.y + 1.0f) * 0.5f});
            }
            ++rings;
        }
    b.Bands(0, rings, kSegments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    for (int r = 0; r < 2; ++r) {
        float y = r == 0 ? 1.0f : -1.0f;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(kSegments);
            Vector3 dir = Around(phi);
            b.Add(dir * 0.5f + Vector3{0, y, 0}, dir, {float(s) / kSegments, r == 0 ? 1.0f : 0.0f});
        }
    }
    b.Bands(0, 2, kSegments);
    // The caps repeat the rim vertices because their normals point up or down, while those of the
    // side point outward. Sharing them would shade the edge as if it were rounded.
    for (float y : {1.0f, -1.0f}) {
        Vector3 nrm{0, y, 0};
        uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.p.size());
        for (int s = 0; s <= kSegments; ++s) {
            float phi = 2 * Mathf::PI * float(s) / float(kSegments);
            Vector3 dir = Around(phi);
            b.Add(dir * 0.5f + Vector3{0, y, 0}, nrm, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        // A fan around the centre. The same corner order serves both caps, since Triangle swaps
        // corners where the normal demands it.
        for (int s = 0; s < kSegments; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    const int cells = 10;
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            b.Add({float(i) - 5.0f, 0, float(j) - 5.0f}, Vector3::up(), {float(i) / cells, float(j) / cells});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // A row holds 11 vertices, so the cell at i = 2, j = 1 starts at 13 and its upper
            // corner is 24.
            uint32_t bl = j * (cells + 1) + i;
            uint32_t tl = bl + cells + 1;
            b.Quad(bl, bl + 1, tl + 1, tl);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Vector3 nrm = Vector3::back();
    uint32_t bl = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
    uint32_t br = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
    uint32_t tr = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
    uint32_t tl = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
    b.Quad(bl, br, tr, tl);
    return b.Finish("Quad");
}

}  // namespace

// Builds a new mesh on every call, so editing the result leaves the shared one from Primitive
// untouched. A value outside the enum gives a cube.
std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
    }
    return Cube();
}

const std::shared_ptr<const Mesh>& Mesh::Primitive(PrimitiveType type) {
    // Filled one shape at a time on first request and indexed by the enum's value, so the size
    // must grow with PrimitiveType; a shape past the end would come back as the cube.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto i = static_cast<size_t>(type);
    if (i >= cache.size()) i = static_cast<size_t>(PrimitiveType::Cube);
    if (!cache[i]) cache[i] = CreatePrimitive(static_cast<PrimitiveType>(i));
    return cache[i];
}

}  // namespace eng
