/*
 * Turns an image into quads for the UI batch. Populate settles the rect and the sprite's part of
 * the texture, then either cuts a sliced picture into a grid of nine or has FillGeometry write the
 * visible shape into scratch_. Texture coordinates of a fill are worked out from each point's
 * place in the rect, so a partial fill uncovers the picture instead of squeezing it. Points stay
 * in the graphic's local space until EmitQuad takes them to the screen.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(ImageType)
ENG_UI_ENUM_FIELD_CODEC(FillMethod)

void UIImage::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) {
        // Stretched axes keep their span; only the fixed part changes.
        Rect pr = rt->parentRect();
        // The size delta is added to the span between the anchors, so the span is taken off again.
        // Under a parent 800 wide with anchors 0 and 1, a sprite 200 wide needs a delta of -600.
        Vector2 span{pr.width * (rt->anchorMax().x - rt->anchorMin().x), pr.height * (rt->anchorMax().y - rt->anchorMin().y)};
        rt->SetSizeDelta(Vector2{sprite->rect.width, sprite->rect.height} - span);
    }
}

Rect UIImage::DrawRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // The size tests also guard the divisions below.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = sprite->rect.width / sprite->rect.height;
    Vector2 pivot = rt->pivot();
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        // The pivot decides where the spare room goes. A square sprite in a 300 by 100 rect is
        // drawn 100 wide: a pivot of 0.5 moves it 100 to the right, into the middle, and a pivot
        // of 0 keeps it at the left edge.
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

namespace {
void PushQuad(std::vector<Vector2>& out, Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(d);
}

// Where a ray from the centre of the square [-1,1]² at `deg` meets its edge.
Vector2 SquareEdge(float deg) {
    // Dividing by the larger component brings that one to 1 or -1, which is the edge. At 30
    // degrees (0.866, 0.5) becomes (1, 0.577). The larger one is never below about 0.707, so the
    // division is sound.
    float a = deg * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    float t = 1.0f / std::max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}
}  // namespace

void UIImage::FillGeometry(const Rect& r, FillMethod method, float amount, int origin, bool clockwise,
                         std::vector<Vector2>& out) {
    // Cleared before any early return, so a reused vector never keeps quads of an earlier fill.
    out.clear();
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f || r.width == 0 || r.height == 0) return;
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    // A full fill is one plain quad for every method, and Populate relies on this for images that
    // are not Filled.
    if (amount >= 1.0f) {
        PushQuad(out, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
        return;
    }
    switch (method) {
        case FillMethod::Horizontal: {
            float w = r.width * amount;
            // Any origin but 1 fills from the left. For a rect from 0 to 200, an amount of 0.25
            // with origin 1 leaves 150 to 200.
            if (origin == 1) x0 = x1 - w;
            else x1 = x0 + w;
            PushQuad(out, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
            return;
        }
        case FillMethod::Vertical: {
            float h = r.height * amount;
            if (origin == 1) y0 = y1 - h;
            else y1 = y0 + h;
            PushQuad(out, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
            return;
        }
        case FillMethod::Radial360: {
            // Swept in the unit square and stretched to the rect, so a quarter fill
            // always ends on a corner-to-centre line whatever the rect's shape.
            static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            // Clamped because the origin is a free integer and indexes the table.
            float start = kStart[std::clamp(origin, 0, 3)];
            // Angles grow counter-clockwise from the right edge, so a clockwise sweep runs
            // negative.
            float dir = clockwise ? -1.0f : 1.0f;
            float sweep = 360.0f * amount;
            Vector2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
            Vector2 half{r.width * 0.5f, r.height * 0.5f};
            auto toRect = [&](Vector2 p) { return Vector2{c.x + p.x * half.x, c.y + p.y * half.y}; };
            // Boundary points: the start, every corner passed, the end.
            Vector2 pts[8];
            // At most six points are used: the start, four corners and the end.
            int n = 0;
            pts[n++] = toRect(SquareEdge(start));
            for (int k = 0; k < 4; ++k) {
                // Corners at 45 + 90k degrees; how far along the sweep is each?
                float cornerDeg = 45.0f + 90.0f * k;
                // Adding 720 keeps the value positive, since fmod keeps the sign of its input.
                // Clockwise from the bottom (-90), the corner at 225 gives -315 + 720 = 405, so 45
                // degrees along. A quarter fill sweeps 90, so it passes this corner and no other.
                float along = std::fmod((cornerDeg - start) * dir + 720.0f, 360.0f);
                if (along > 0.0f && along < sweep) pts[n++] = toRect(SquareEdge(cornerDeg));
            }
            pts[n++] = toRect(SquareEdge(start + dir * sweep));
            // Corners were added in k order; sort them along the sweep.
            auto alongOf = [&](Vector2 p) {
                // Dividing by the half size undoes the stretch to the rect; otherwise the angles
                // of a wide or tall rect would not compare with `start`.
                float deg = std::atan2((p.y - c.y) / half.y, (p.x - c.x) / half.x) * Mathf::Rad2Deg;
                return std::fmod((deg - start) * dir + 720.0f, 360.0f);
            };
            // Only the corners between the first and last points are sorted. The start must stay
            // put, as rounding could place it near 360 instead of 0.
            for (int i = 2; i < n - 1; ++i)  // at most four corners: insertion sort
                for (int j = i; j > 1 && alongOf(pts[j]) < alongOf(pts[j - 1]); --j) std::swap(pts[j], pts[j - 1]);
            for (int i = 0; i + 1 < n; ++i) {
                // Counter-clockwise triangles, whichever way the fill turns.
                if (clockwise) PushQuad(out, c, pts[i + 1], pts[i], pts[i]);
                else PushQuad(out, c, pts[i], pts[i + 1], pts[i + 1]);
            }
            return;
        }
    }
}

void UIImage::Populate(const UIDrawContext& ctx) {
    Rect r = DrawRect();
    if (r.width == 0 || r.height == 0) return;
    Color col = DrawColor(ctx.alpha);
    if (col.a <= 0.0f) return;
    const Texture* tex = nullptr;
    Rect uvRect{0, 0, 1, 1};
    if (sprite && sprite->texture) {
        tex = sprite->texture.get();
        float tw = static_cast<float>(sprite->texture->width()), th = static_cast<float>(sprite->texture->height());
        // A sprite at x 64, 32 wide, in a texture 256 wide starts at u 0.25 and spans 0.125. A
        // texture without a size keeps the full 0 to 1 range.
        if (tw > 0 && th > 0)
            uvRect = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
    }
    // Sliced without a texture has no corners to keep and falls through to one plain quad.
    if (type == ImageType::Sliced && tex) {
        PopulateSliced(ctx, r, uvRect, col, tex);
        return;
    }
    if (type != ImageType::Filled) FillGeometry(r, fillMethod, 1.0f, 0, true, scratch_);
    else FillGeometry(r, fillMethod, fillAmount, fillOrigin, fillClockwise, scratch_);
    // Written as q + 3 < size because subtracting from the unsigned size of an empty list would
    // wrap around.
    for (size_t q = 0; q + 3 < scratch_.size(); q += 4) {
        Vector2 pos[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = scratch_[q + i];
            uv[i] = {uvRect.x + (pos[i].x - r.x) / r.width * uvRect.width,
                     uvRect.y + (pos[i].y - r.y) / r.height * uvRect.height};
        }
        EmitQuad(ctx, pos, uv, col, tex, false);
    }
}

// Needs a sprite with a texture; Populate calls it only then.
void UIImage::PopulateSliced(const UIDrawContext& ctx, const Rect& r, const Rect& uvRect, Color col, const Texture* tex) {
    float sw = sprite->rect.width, sh = sprite->rect.height;
    float l = border.x, b = border.y, rt = border.z, t = border.w;
    // A rect smaller than its corners shrinks them alike rather than folding them over.
    float kx = l + rt > r.width && l + rt > 0 ? r.width / (l + rt) : 1.0f;
    // Bottom and top borders of 20 in a height of 30 give 0.75, so each is drawn 15 high.
    float ky = b + t > r.height && b + t > 0 ? r.height / (b + t) : 1.0f;
    const float xs[4] = {r.x, r.x + l * kx, r.x + r.width - rt * kx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b * ky, r.y + r.height - t * ky, r.y + r.height};
    // The borders are not shrunk here, so a corner squeezed on screen still shows its whole piece
    // of the picture.
    const float us[4] = {uvRect.x, uvRect.x + uvRect.width * (l / sw), uvRect.x + uvRect.width * (1 - rt / sw),
                         uvRect.x + uvRect.width};
    const float vs[4] = {uvRect.y, uvRect.y + uvRect.height * (b / sh), uvRect.y + uvRect.height * (1 - t / sh),
                         uvRect.y + uvRect.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops strips with no extent, such as a border of 0 or the middle when the corners
            // take up the whole rect.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Vector2 pos[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            Vector2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            EmitQuad(ctx, pos, uv, col, tex, false);
        }
}

void UIImage::Reflect(TypeBuilder<UIImage>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &UIImage::sprite);
    // "type" names the component itself in content files.
    t.Field("imageType", &UIImage::type);
    t.Field("fillMethod", &UIImage::fillMethod);
    t.Field("fillAmount", &UIImage::fillAmount);
    t.Field("fillOrigin", &UIImage::fillOrigin);
    t.Field("fillClockwise", &UIImage::fillClockwise);
    t.Field("preserveAspect", &UIImage::preserveAspect);
    t.Field("border", &UIImage::border);
}

}  // namespace eng
