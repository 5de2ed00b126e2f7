#pragma once
// A triangle mesh from a vertex list and an index list (three indices per triangle).
//
// On static geometry the mesh is used as it is (either side of a triangle collides).
// A mesh on a Rigidbody, or one marked convex, collides as the convex hull of its
// vertices: moving bodies need a closed convex shape.
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider : public Collider {
public:
    ShapeType shapeType() const override { return ShapeType::Mesh; }

    // Replaces the mesh. A bad mesh (an index out of range, a count that is not a
    // multiple of three) is reported in the log and the collider stays empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

    bool convex() const { return convex_; }
    void SetConvex(bool value) { convex_ = value; ShapeChanged(); }

    // Checks the mesh; on failure `error` says what is wrong.
    bool Validate(std::string& error) const;

    static void Reflect(TypeBuilder<MeshCollider>& t);

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

}  // namespace eng
