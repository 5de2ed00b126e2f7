#pragma once
// Triangle mesh kept on the CPU: positions, normals, texture coordinates and indices.
// The renderer uploads it on first draw and again whenever version() moves; the GPU copy's
// names live on the mesh itself, so a draw finds them without a lookup.
//
// Winding: a triangle is front-facing when its corners run clockwise as seen from the
// front, in the left-handed world, so Cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

// The built-in shapes, sized the usual way: unit cube, sphere of diameter 1, capsule and
// cylinder 2 tall and 1 across (along Y), a 10x10 plane facing up, a 1x1 quad facing -Z.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // The shared mesh of a primitive shape, built once.
    static const std::shared_ptr<const Mesh>& Primitive(PrimitiveType type);
    // A fresh, editable copy of a primitive shape.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    std::string name;

    // Setting vertices keeps normals and uvs only when they still match in count.
    void SetVertices(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    // Three indices per triangle; indices past the vertex count are dropped with a log line.
    void SetTriangles(std::vector<uint32_t> indices);
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();

    const std::vector<Vector3>& vertices() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uvs_; }
    const std::vector<uint32_t>& triangles() const { return indices_; }
    size_t vertexCount() const { return positions_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    // Unique for the process, in the order meshes were made: the renderer sorts draws by
    // it, so the drawing order does not depend on where meshes happen to live in memory.
    uint32_t id() const { return id_; }

private:
    friend class GlBackend;
    void Touch() { ++version_; }
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    uint64_t version_ = 1;
    uint32_t id_;

    // GPU side, managed by the backend (see Texture for the epoch).
    mutable unsigned glVao_ = 0, glVbo_ = 0, glIbo_ = 0;
    mutable int glIndexCount_ = 0;
    mutable uint64_t glEpoch_ = 0;
    mutable uint64_t uploadedVersion_ = 0;
};

}  // namespace eng
