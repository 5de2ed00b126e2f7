/*
 * Lays a label out in pixels and emits it as quads in canvas units. Layout keeps its last result
 * together with the inputs it was built from, and both the preferred-size queries and Populate go
 * through it, so they share one cache. Callers divide the result by the same scale they passed in.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(TextAnchor)

Text::Text() = default;

// The result is backed by layout_, so a later call with other inputs changes what the reference
// shows.
const TextLayoutResult& Text::Layout(GlyphAtlas& atlas, float pixelScale) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The negated test also catches NaN, which falls back to 1 like zero and negative scales.
    if (!(pixelScale > 0)) pixelScale = 1.0f;
    // Font size 14 at scale 1.5 gives 21 pixels, before the atlas limits are applied.
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), GlyphAtlas::kMinPixelSize,
                               GlyphAtlas::kMaxPixelSize);
    Vector2 rectPx{r.width * pixelScale, r.height * pixelScale};
    // A setting that affects layout has to be compared here and stored below, or changing it would
    // keep showing the old layout. The null builtAtlas_ makes the first call build.
    if (builtAtlas_ == &atlas && builtPixelSize_ == pixelSize && builtRect_ == rectPx && builtAlignment_ == alignment &&
        builtLineSpacing_ == lineSpacing && builtWrap_ == wrap && builtText_ == text) {
        // Quad positions depend only on the inputs compared above, but texture coordinates depend
        // on the atlas, so they are refreshed even on a cache hit.
        layout_.RefreshUvs(atlas);
        return layout_.Result();
    }
    TextSettings s;
    s.fontSize = pixelSize;
    s.color = Color::white();  // the graphic's colour is applied per vertex
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    layout_.Build(atlas, text, rectPx, s);
    builtAtlas_ = &atlas;
    builtPixelSize_ = pixelSize;
    builtRect_ = rectPx;
    builtAlignment_ = alignment;
    builtLineSpacing_ = lineSpacing;
    builtWrap_ = wrap;
    builtText_ = text;
    return layout_.Result();
}

namespace {
float ScaleOf(const Text& t) {
    if (auto* rt = t.rectTransform())
        if (Canvas* c = rt->canvas()) return c->scaleFactor();
    return 1.0f;
}
}  // namespace

float Text::preferredWidth() {
    float s = ScaleOf(*this);
    // Converts pixels back to canvas units: 150 pixels at scale 1.5 are 100 units.
    return Layout(UISystem::Get().Atlas(), s).preferredWidth / s;
}

float Text::preferredHeight() {
    float s = ScaleOf(*this);
    return Layout(UISystem::Get().Atlas(), s).preferredHeight / s;
}

void Text::Populate(const UIDrawContext& ctx) {
    if (text.empty() || !ctx.atlas) return;
    // Colour and alpha are not among the cached inputs, so fading or recolouring a label does not
    // rebuild its layout.
    Color col = DrawColor(ctx.alpha);
    if (col.a <= 0.0f) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float s = ctx.canvasScale > 0 ? ctx.canvasScale : 1.0f;
    const TextLayoutResult& res = Layout(*ctx.atlas, s);
    float inv = 1.0f / s;
    for (const TextQuad& q : res.quads) {
        Vector2 p0{r.x + q.x0 * inv, r.y + q.y0 * inv}, p1{r.x + q.x1 * inv, r.y + q.y1 * inv};
        Vector2 pos[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
        Vector2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
        EmitQuad(ctx, pos, uv, col * q.color, ctx.atlasTexture, true);
    }
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("wrap", &Text::wrap);
}

}  // namespace eng
