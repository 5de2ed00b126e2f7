/*
 * Keeps the component in the renderer's list while it is enabled, and works out its texture and
 * world-space box on request.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

using MeshRenderers = RenderRegistry<MeshRenderer>;

void MeshRenderer::OnEnable() {
    MeshRenderers::Add(this);
    Renderer::Get();
}
void MeshRenderer::OnDisable() { MeshRenderers::Remove(this); }
MeshRenderer::~MeshRenderer() { MeshRenderers::Remove(this); }

void MeshRenderer::SetTexture(std::shared_ptr<Texture> t) { codeTexture_ = std::move(t); }

const Texture* MeshRenderer::ResolveTexture() const {
    if (codeTexture_) return codeTexture_.get();
    if (texture.empty()) return nullptr;
    // Comparing paths lets a changed `texture` load at the next call, while an unchanged one costs
    // only a string comparison.
    if (texture != loadedPath_) {
        // Texture::Load caches by path (failures too), so a bad path costs one log line.
        loaded_ = Texture::Load(texture);
        loadedPath_ = texture;
    }
    return loaded_.get();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh the box shrinks to a point at the object's position.
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace eng
