#pragma once
// UISystem: the frame's UI work.
//   BeginFrame (right after input): lays every canvas out for the screen and routes
//     this frame's pointers (EventSystem), so Update sees clicks already handled.
//   Render (before the renderer draws): lays out again, shows widget states, and
//     builds one UIBatch of every root canvas in sortingOrder, which the renderer draws
//     over the 3D view.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/UIBatch.h"

namespace eng {

class Canvas;
class GlyphAtlas;
class Texture;

class UISystem : public System {
public:
    // Joins the runtime and hands its batch to the renderer on first use.
    static UISystem& Get();

    void BeginFrame() override;
    void Render() override;
    void OnReset() override;

    // Lays out every root canvas for the current screen size.
    void Layout();
    // Rebuilds the batch now (Render does this every frame).
    void BuildBatch();
    const UIBatch& Batch() const { return batch_; }

    // Screen::width/height as a vector.
    Vector2 ScreenSize() const;

    // The glyph atlas all UI text shares, and its texture.
    GlyphAtlas& Atlas();
    const Texture* AtlasTexture();

    ~UISystem() override;

private:
    UISystem();
    UIBatch batch_;
    std::vector<Canvas*> canvases_;  // reused each frame
    std::unique_ptr<GlyphAtlas> atlas_;
    std::shared_ptr<Texture> atlasTexture_;
};

}  // namespace eng
