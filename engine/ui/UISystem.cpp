/*
 * Drives the UI in two passes. BeginFrame lays out the canvases, processes pointer events and
 * writes look motion; Render lays out again and rebuilds the batch, which the renderer fetches
 * through a callback. The canvas list is a scratch member refilled by each pass, and the glyph
 * atlas and its texture are created on first use.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/DeviceInput.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UIWalk.h"

namespace eng {

UISystem& UISystem::Get() {
    // Never destroyed, like the runtime and the renderer: the atlas texture must not be
    // released into a GL backend that is already gone at exit.
    static UISystem* s = [] {
        auto* sys = new UISystem();
        Runtime::Get().Install(SystemSlot::Interface, sys);
        // The callback goes through Get(), so it must not run until this initialiser has returned;
        // entering a static's initialiser again is undefined.
        Renderer::Get().SetUIBatchSource([]() -> const UIBatch& { return UISystem::Get().Batch(); });
        // Input flips window coordinates with the size the renderer draws at.
        DeviceInput::SetScreenSizeSource([] { return Vector2{float(Screen::width()), float(Screen::height())}; });
        return sys;
    }();
    return *s;
}

UISystem::UISystem() = default;
UISystem::~UISystem() = default;

Vector2 UISystem::ScreenSize() const { return {float(Screen::width()), float(Screen::height())}; }

GlyphAtlas& UISystem::Atlas() {
    if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>(Font::Default());
    return *atlas_;
}

const Texture* UISystem::AtlasTexture() {
    if (!atlasTexture_) atlasTexture_ = Texture::FromAtlas(Atlas());
    return atlasTexture_.get();
}

void UISystem::Layout() {
    Vector2 screen = ScreenSize();
    Canvas::RootCanvases(canvases_);
    for (Canvas* c : canvases_) c->Layout(screen);
}

void UISystem::BeginFrame() {
    // The order matters: pointers need current rects to hit, and look areas gather their motion
    // while events are processed, so the flush comes last.
    Layout();
    EventSystem::Process();
    TouchLookArea::FlushAll();
}

void UISystem::Render() {
    // Event handlers and game code may have moved or resized things since BeginFrame.
    Layout();
    BuildBatch();
}

void UISystem::BuildBatch() {
    batch_.Clear();
    UIDrawContext ctx;
    ctx.batch = &batch_;
    ctx.atlas = &Atlas();
    ctx.atlasTexture = AtlasTexture();
    Vector2 screen = ScreenSize();
    Rect screenRect{0, 0, screen.x, screen.y};
    Canvas::RootCanvases(canvases_);
    for (Canvas* canvas : canvases_) {
        ctx.canvasScale = canvas->scaleFactor();
        detail::WalkCanvas(canvas, [&](const detail::UINode& n) {
            // Tested before the widgets update, so a fully faded branch keeps its old tints until
            // it can be seen again.
            if (n.group.alpha <= 0.0f) return false;  // nothing below can show
            // Selectables run before the graphics of the same node, so those are drawn with the
            // tint just set.
            for (Selectable* s : n.parts->selectables) {
                if (!s->enabled()) continue;
                // Lent for this one call: the node belongs to the walk, and a pointer kept longer
                // could dangle.
                s->walkNode_ = &n;
                s->UpdateVisual();
                s->walkNode_ = nullptr;
            }
            ctx.toScreen = n.toScreen;
            ctx.alpha = n.group.alpha;
            ctx.clip = n.clipped ? n.clip : Rect{};
            // Off-screen and clipped-away graphics cost nothing to the GPU.
            Rect bounds = detail::Bounds(n.toScreen, n.rt->rect());
            Rect visible = detail::Intersect(bounds, n.clipped ? detail::Intersect(n.clip, screenRect) : screenRect);
            // On a screen 800 wide, a graphic from x 780 to 900 keeps 20 visible and is drawn,
            // while one starting at 810 has nothing left and is culled.
            bool culled = visible.width <= 0 || visible.height <= 0;
            // Culling tests the rect alone, so graphics that can draw beyond theirs, such as text,
            // are populated even when the rect is out of view.
            for (Graphic* g : n.parts->graphics)
                if (g->enabled() && (!culled || g->DrawsOutsideRect())) g->Populate(ctx);
            return true;
        });
    }
}

// The atlas and its texture are kept; only the batch and the pointer state are dropped.
void UISystem::OnReset() {
    batch_.Clear();
    EventSystem::Reset();
}

}  // namespace eng
