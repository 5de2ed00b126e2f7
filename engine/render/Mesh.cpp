/*
 * Stores checked mesh data on the CPU and raises a version number after each accepted change to
 * its arrays, which tells the renderer to upload again. Positions come first: normals, texture
 * coordinates and triangles are checked against the vertex count at the time they are set.
 * Mismatched normals or coordinates are refused whole, while triangles are filtered one by one.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"

namespace eng {

namespace {
uint32_t g_nextMeshId = 0;
}  // namespace

Mesh::Mesh() : id_(++g_nextMeshId) {}

Mesh::~Mesh() {
    // Its GPU copy would otherwise outlive it.
    if (auto* gl = GlBackend::Active()) gl->ForgetMesh(*this);
}

void Mesh::SetVertices(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
    // Replacing 24 positions with 24 others keeps the old normals, which may no longer suit the
    // new shape; call RecalculateNormals then.
    if (normals_.size() != positions_.size()) normals_.clear();
    if (uvs_.size() != positions_.size()) uvs_.clear();
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    // An empty list passes the check and removes the normals.
    if (!normals.empty() && normals.size() != positions_.size()) {
        Log::Line("Mesh '" + name + "': " + std::to_string(normals.size()) + " normals for " +
                  std::to_string(positions_.size()) + " vertices, ignored");
        return;
    }
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    if (!uvs.empty() && uvs.size() != positions_.size()) {
        Log::Line("Mesh '" + name + "': " + std::to_string(uvs.size()) + " uvs for " +
                  std::to_string(positions_.size()) + " vertices, ignored");
        return;
    }
    uvs_ = std::move(uvs);
    Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    size_t whole = indices.size() / 3 * 3;
    if (whole != indices.size())
        Log::Line("Mesh '" + name + "': index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // Keep only triangles whose corners all exist, so a bad mesh draws partly instead of reading past the buffer.
    size_t out = 0, dropped = 0;
    // Compacts in place: out never runs ahead of i, so no unread index is overwritten. If the
    // first of two triangles is bad, the second moves to slots 0 to 2 and the list shrinks to 3.
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] < positions_.size() && indices[i + 1] < positions_.size() && indices[i + 2] < positions_.size()) {
            indices[out++] = indices[i];
            indices[out++] = indices[i + 1];
            indices[out++] = indices[i + 2];
        } else {
            ++dropped;
        }
    }
    indices.resize(out);
    if (dropped)
        Log::Line("Mesh '" + name + "': dropped " + std::to_string(dropped) + " triangles with indices past the " +
                  std::to_string(positions_.size()) + " vertices");
    indices_ = std::move(indices);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(positions_.size(), Vector3{});
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Unnormalised cross product: larger triangles weigh more.
        Vector3 face = Vector3::Cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // A vertex in no triangle, or only in ones without area, has a zero sum and gets the up
    // direction.
    for (auto& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (positions_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 lo = positions_[0], hi = positions_[0];
    for (const auto& p : positions_) {
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = {};
    Touch();
}

}  // namespace eng
