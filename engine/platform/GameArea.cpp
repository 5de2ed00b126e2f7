/*
 * Works out the rectangle of the window that is drawn into and converts window points to
 * coordinates inside it.
 */
#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cstdint>

namespace eng {

GameArea GameArea::Whole(int drawableWidth, int drawableHeight) {
    return {0, 0, std::max(1, drawableWidth), std::max(1, drawableHeight)};
}

GameArea GameArea::Letterbox(int drawableWidth, int drawableHeight) {
    GameArea a = Whole(drawableWidth, drawableHeight);
    // width / height < 4 / 3, in whole numbers.
    if (int64_t(a.width) * 3 >= int64_t(a.height) * 4) return a;
    // A 1000x1000 drawable gives h = 750 and y = 125.
    int h = std::max(1, int(int64_t(a.width) * 3 / 4));
    a.y = (a.height - h) / 2;
    a.height = h;
    return a;
}

bool GameArea::Map(float windowX, float windowY, float& outX, float& outY) const {
    outX = windowX - float(x);
    outY = windowY - float(y);
    // Left and top edges are inside, right and bottom outside; the outputs are written either way.
    return outX >= 0 && outY >= 0 && outX < float(width) && outY < float(height);
}

}  // namespace eng
