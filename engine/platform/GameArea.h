#pragma once
// The part of the window the game draws into. A landscape layout needs at least 4:3:
// a drawable narrower than that (square or taller) gets a centred 4:3 area with black
// bars above and below; wider drawables are used whole. Pixels, y from the top.
namespace eng {

struct GameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The area for a drawable of this size.
    static GameArea Letterbox(int drawableWidth, int drawableHeight);
    // The whole drawable (no bars).
    static GameArea Whole(int drawableWidth, int drawableHeight);

    // Window pixel -> game-area pixel; false when the point lies in a bar (outside the area).
    bool Map(float windowX, float windowY, float& x, float& y) const;
};

}  // namespace eng
