#pragma once
// Image (UIImage in code): a sprite (a picture under content/textures/) or, without one, a plain colour.
//
// Simple draws the whole rect (preserveAspect fits the picture inside it). Sliced keeps
// the picture's corners at their size (border: left, bottom, right, top in picture
// pixels, one pixel per canvas unit) and stretches only its edges and middle, so rounded
// buttons and frames take any size. Filled draws
// a part, fillAmount 0..1 of it: Horizontal from the left (origin 0) or right (1),
// Vertical from the bottom (0) or top (1), Radial360 sweeping around the centre from the
// bottom (0), right (1), top (2) or left (3) edge, clockwise unless told otherwise.
#include <memory>
#include <vector>

#include "engine/render/SpriteField.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENG_UI_ENUM_FIELD(ImageType, "Simple", "Filled", "Sliced");
ENG_UI_ENUM_FIELD(FillMethod, "Horizontal", "Vertical", "Radial360");

// The class is UIImage because eng::Image is a decoded picture (engine/platform);
// content files and references call it "Image".
class UIImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // null: plain colour
    ImageType type = ImageType::Simple;  // "imageType" in content files
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vector4 border;  // Sliced: left, bottom, right, top

    // Sizes the rect to the sprite's pixels (nothing without a sprite).
    void SetNativeSize();

    // The filled part of `rect` as quads, four points each (bottom-left, bottom-right,
    // top-right, top-left, counter-clockwise); radial slices are quads whose last two
    // points coincide. Empty for an amount of 0.
    static void FillGeometry(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise,
                             std::vector<Vector2>& outQuads);
    // The rect drawn: the RectTransform's, narrowed to the sprite's aspect when asked.
    Rect DrawRect() const;

    void Populate(const UIDrawContext& ctx) override;
    static void Reflect(TypeBuilder<UIImage>& t);

private:
    void PopulateSliced(const UIDrawContext& ctx, const Rect& r, const Rect& uvRect, Color col, const Texture* tex);
    std::vector<Vector2> scratch_;
};

}  // namespace eng
