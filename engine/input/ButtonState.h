#pragma once
// Held / pressed-this-frame / released-this-frame for one key or button.
namespace eng {

struct ButtonState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // came up this frame

    void Press() {
        if (held) return;
        held = true;
        down = true;
    }
    void Release() {
        if (!held) return;
        held = false;
        up = true;
    }
    // A quick tap may press and release inside one frame: both edges stay visible.
    void ClearEdges() { down = up = false; }
};

}  // namespace eng
