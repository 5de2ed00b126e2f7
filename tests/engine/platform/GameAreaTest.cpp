#include "engine/platform/GameArea.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

struct AreaCase {
    int drawableWidth, drawableHeight;
    GameArea expected;
};

TEST(GameArea, LetterboxesOnlyWhatIsNarrowerThanFourByThree) {
    const AreaCase cases[] = {
        {1280, 720, {0, 0, 1280, 720}},    // wide: the whole drawable
        {1024, 768, {0, 0, 1024, 768}},    // exactly 4:3: no bars
        {800, 800, {0, 100, 800, 600}},    // square: bars of 100 above and below
        {720, 1280, {0, 370, 720, 540}},   // portrait-shaped: a landscape strip in the middle
        {801, 799, {0, 99, 801, 600}},     // odd sizes round down, the area stays within
    };
    for (const AreaCase& c : cases) {
        GameArea a = GameArea::Letterbox(c.drawableWidth, c.drawableHeight);
        SCOPED_TRACE(std::to_string(c.drawableWidth) + "x" + std::to_string(c.drawableHeight));
        EXPECT_EQ(a.x, c.expected.x);
        EXPECT_EQ(a.y, c.expected.y);
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
        EXPECT_LE(a.y + a.height, c.drawableHeight);
    }
}

TEST(GameArea, MapsWindowPixelsIntoTheAreaAndBarsToNowhere) {
    struct MapCase {
        int drawableWidth, drawableHeight;
        float windowX, windowY;
        bool inside;
        float x, y;
    };
    const MapCase cases[] = {
        {1280, 720, 640, 360, true, 640, 360},   // unchanged when there are no bars
        {1280, 720, 0, 0, true, 0, 0},
        {1024, 768, 1023, 767, true, 1023, 767},
        {800, 800, 400, 400, true, 400, 300},    // the window's centre is the area's centre
        {800, 800, 10, 100, true, 10, 0},        // top edge of the area
        {800, 800, 10, 99, false, 10, -1},       // the top bar
        {800, 800, 10, 700, false, 10, 600},     // the bottom bar starts right below the area
        {720, 1280, 360, 640, true, 360, 270},
        {720, 1280, 360, 50, false, 360, -320},
    };
    for (const MapCase& c : cases) {
        GameArea a = GameArea::Letterbox(c.drawableWidth, c.drawableHeight);
        float x = -99, y = -99;
        SCOPED_TRACE(std::to_string(c.drawableWidth) + "x" + std::to_string(c.drawableHeight) + " at " +
                     std::to_string(c.windowX) + "," + std::to_string(c.windowY));
        EXPECT_EQ(a.Map(c.windowX, c.windowY, x, y), c.inside);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

}  // namespace
}  // namespace eng
