#pragma once
// Registers the renderer's components (Camera, Light, MeshRenderer) with the content
// loader. Safe to call more than once.
namespace eng {
void RegisterRenderTypes();
}  // namespace eng
