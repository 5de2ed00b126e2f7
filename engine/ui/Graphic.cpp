#include "engine/ui/Graphic.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
    // An object's transform is replaced at most once (plain to rectangle), and the new one
    // is made before the old one goes, so the pointer tells them apart.
    if (transform() != seenTransform_) {
        seenTransform_ = transform();
        rect_ = dynamic_cast<RectTransform*>(transform());
    }
    return rect_;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= canvasAlpha_ * groupAlpha;
    return c;
}

void Graphic::EmitQuad(const UIDrawContext& ctx, const Vector2 (&pos)[4], const Vector2 (&uv)[4], Color c,
                       const Texture* texture, bool alphaTexture) {
    UIVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vector3 p = ctx.toScreen.MultiplyPoint3x4(Vector3(pos[i]));
        v[i] = {{p.x, p.y}, uv[i], c};
    }
    ctx.batch->AddQuad(v, texture, alphaTexture, ctx.clip);
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
