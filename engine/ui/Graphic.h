#pragma once
// Graphic: something a canvas draws (Image, Text), and what pointers hit.
//
// The colour drawn is color × the tint a Selectable puts on it (button states) × the
// alpha of the CanvasGroups above; canvasAlpha hides a graphic without disabling it
// (a toggle's check mark), and a hidden graphic still takes pointers like any other.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;
class RectTransform;
class Texture;
class GlyphAtlas;
class UIBatch;

// Where and how a graphic draws this frame.
struct UIDrawContext {
    UIBatch* batch = nullptr;
    Matrix4x4 toScreen;       // the graphic's local space → screen pixels
    float alpha = 1.0f;       // from the CanvasGroups above
    Rect clip{};              // screen pixels; width 0 means none
    float canvasScale = 1.0f;  // canvas units → pixels (text rasterises at the drawn size)
    GlyphAtlas* atlas = nullptr;
    const Texture* atlasTexture = nullptr;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float a) { canvasAlpha_ = Mathf::Clamp01(a); }
    // color × tint × canvasAlpha × the given group alpha.
    Color DrawColor(float groupAlpha) const;

    // Appends this graphic's quads to ctx.batch.
    virtual void Populate(const UIDrawContext& ctx) = 0;
    // Text may run past its rect, so it is never culled by the rect's bounds.
    virtual bool DrawsOutsideRect() const { return false; }

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    // One quad from local points (bottom-left, bottom-right, top-right, top-left).
    static void EmitQuad(const UIDrawContext& ctx, const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color c,
                         const Texture* texture, bool alphaTexture);

private:
    Color tint_ = Color::white();
    // rectTransform(), found again only when the object's transform is another one.
    mutable const Transform* seenTransform_ = nullptr;
    mutable RectTransform* rect_ = nullptr;
    float canvasAlpha_ = 1.0f;
};

}  // namespace eng
