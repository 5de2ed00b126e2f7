#pragma once
// Canvas: the root of a screen overlay. Its tree is drawn over the 3D view in child
// order (later children on top); canvases stack by sortingOrder (higher on top, ties in
// the order they were enabled).
//
// The canvas drives its own RectTransform: it covers the screen, its size is the screen
// divided by the CanvasScaler's factor and its scale is that factor, so everything
// below it is in canvas units while world space is screen pixels (origin bottom-left).
// A canvas inside another canvas's tree is drawn as part of that tree.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;
class RectTransform;

class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Canvas units → screen pixels, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // The canvas's size in its own units (the screen divided by scaleFactor).
    Vector2 size() const { return size_; }
    RectTransform* rectTransform() const;
    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;

    // Root canvases that are enabled and active, by sortingOrder (lowest first).
    static std::vector<Canvas*> RootCanvases();
    static void RootCanvases(std::vector<Canvas*>& out);  // into a reused buffer

    // Sizes the canvas for the screen and lays its tree out (the UI system does this each
    // frame; call it after changing the screen size to see the result at once).
    void Layout(Vector2 screenSize);

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1.0f;
    Vector2 size_{};
    uint64_t enableStamp_ = 0;
    // The layout generation and scene structure as of the last full layout of the tree:
    // while neither moves, laying it out again would change nothing.
    uint64_t laidOutGeneration_ = 0, laidOutStructure_ = 0;
};

}  // namespace eng
