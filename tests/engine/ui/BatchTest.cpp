// What the UI hands the renderer: quads in drawing order, with group alpha, clipping
// and glyphs from the shared atlas.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Font.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Each test builds a small canvas, runs a frame and then reads the batch held by UISystem. An
// image quad takes four vertices, so a widget is found by its offset in the vertex list, which
// follows drawing order. Commands carry the clip and the texture for a run of quads.
class BatchTest : public UITest {};

TEST_F(BatchTest, GroupsFadeAndMasksClip) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas->transform(), {300, 300}, {200, 200});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<RectMask>();
    auto* back = panel->AddComponent<UIImage>();
    back->color = {1, 1, 1, 0.8f};
    // Half of this child sticks out of the panel to the right.
    MakeRect("Wide", panel->transform(), {200, 100}, {200, 50})->AddComponent<UIImage>();
    GameObject* hidden = MakeRect("Hidden", panel->transform(), {100, 100}, {10, 10});
    hidden->AddComponent<UIImage>()->SetEnabled(false);
    Frames(1);
    const UIBatch& b = UISystem::Get().Batch();
    ASSERT_EQ(b.vertices.size(), 8u) << "the disabled image draws nothing";
    // Vertices 0 to 3 are the panel's own quad, 0.8 times 0.5. Vertices 4 to 7 belong to the
    // child, whose alpha of 1 is halved by the group on its parent.
    EXPECT_FLOAT_EQ(b.vertices[0].color.a, 0.4f) << "colour alpha times group alpha";
    EXPECT_FLOAT_EQ(b.vertices[4].color.a, 0.5f);
    ASSERT_EQ(b.commands.size(), 2u);
    // Zero width stands for no clip. The panel covers 200 to 400 on both axes, which is the clip
    // its child gets.
    EXPECT_EQ(b.commands[0].clip.width, 0.0f) << "the mask does not clip itself";
    EXPECT_EQ(b.commands[1].clip, (Rect{200, 200, 200, 200}));
    // Faded out entirely: nothing to draw.
    panel->GetComponent<CanvasGroup>()->alpha = 0;
    Frames(1);
    EXPECT_TRUE(UISystem::Get().Batch().vertices.empty());
}

TEST_F(BatchTest, TextDrawsGlyphsFromTheAtlas) {
    if (!Font::Default()) GTEST_SKIP() << "no system font installed";
    Canvas* canvas = MakeCanvas();
    auto* text = MakeRect("Label", canvas->transform(), {300, 300}, {400, 100})->AddComponent<Text>();
    text->text = "Hi 警察";
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::yellow();
    Frames(1);
    const UIBatch& b = UISystem::Get().Batch();
    ASSERT_EQ(b.commands.size(), 1u);
    EXPECT_TRUE(b.commands[0].alphaTexture);
    EXPECT_NE(b.commands[0].texture, nullptr);
    // The space yields no quad, so five characters give four quads of six indices.
    EXPECT_EQ(b.commands[0].indexCount, 4u * 6u) << "one quad per visible glyph";
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& v : b.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        EXPECT_EQ(v.color, Color::yellow());
    }
    EXPECT_NEAR((x0 + x1) * 0.5f, 300, 4) << "centred in the rect";
    // The two wide characters take about 64 units by themselves; the rest must push the width past
    // that.
    EXPECT_GT(text->preferredWidth(), 32 * 2);
}

}  // namespace
