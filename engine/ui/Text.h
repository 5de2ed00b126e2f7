#pragma once
// Text: a UTF-8 label laid out inside its rect with the system font (Font::Default).
// Glyphs are rasterised at the size they are drawn (fontSize × the canvas scale), so
// text stays sharp on large screens. No best fit: text that does not fit runs past the
// rect's edges.
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace eng {

ENG_UI_ENUM_FIELD(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                  "LowerLeft", "LowerCenter", "LowerRight");

class Text : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;  // false: lines run past the right edge

    // Size the text would like, in canvas units: the widest line (breaking at "\n"
    // only) and the height of all lines wrapped at the rect's current width.
    float preferredWidth();
    float preferredHeight();

    void Populate(const UIDrawContext& ctx) override;
    bool DrawsOutsideRect() const override { return true; }
    static void Reflect(TypeBuilder<Text>& t);

private:
    const TextLayoutResult& Layout(GlyphAtlas& atlas, float pixelScale);

    TextLayout layout_;
    // What the cached layout was built from.
    std::string builtText_;
    int builtPixelSize_ = -1;
    Vector2 builtRect_{-1, -1};
    TextAnchor builtAlignment_ = TextAnchor::UpperLeft;
    float builtLineSpacing_ = 0;
    bool builtWrap_ = true;
    const GlyphAtlas* builtAtlas_ = nullptr;
};

}  // namespace eng
