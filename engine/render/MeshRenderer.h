#pragma once
// Draws a mesh (a primitive shape or a custom one) with the object's world transform,
// in a colour, optionally textured. Switching the component off (SetEnabled(false))
// hides it; cameras skip it unless its object's layer is in their culling mask.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace eng {

template <class C> class TypeBuilder;
class Texture;

class MeshRenderer : public Component {
public:
    // The shape drawn while no custom mesh is set.
    PrimitiveType primitive = PrimitiveType::Cube;
    Color color = Color::white();
    // A picture under content/textures/, loaded on first draw; empty for none.
    std::string texture;
    Vector2 textureScale{1, 1};  // tiling of the texture coordinates
    // Skips lighting (muzzle flashes, markers); fog still applies.
    bool unlit = false;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    // A mesh of the game's own; null goes back to the primitive. Editing the mesh later
    // is fine: the renderer notices its version change.
    void SetMesh(std::shared_ptr<const Mesh> mesh) { customMesh_ = std::move(mesh); }
    const Mesh* mesh() const { return customMesh_ ? customMesh_.get() : Mesh::Primitive(primitive).get(); }
    // A texture made in code takes the place of the `texture` path.
    void SetTexture(std::shared_ptr<Texture> t);
    // The texture drawn: the one set in code, else the one at `texture` (loaded now).
    const Texture* ResolveTexture() const;

    // World-space box around the mesh.
    Bounds bounds() const;

    ~MeshRenderer() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> customMesh_;
    std::shared_ptr<Texture> codeTexture_;
    mutable std::shared_ptr<Texture> loaded_;
    mutable std::string loadedPath_;
};

}  // namespace eng
