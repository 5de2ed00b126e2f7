#pragma once
// CanvasGroup: settings for a whole subtree. Alpha multiplies down the tree (nested
// groups multiply); interactable false makes every Selectable below inert; blocksRaycasts
// false lets pointers pass through the subtree to what is behind it. A group whose
// alpha is 0 still takes pointers unless blocksRaycasts is false.
#include "engine/core/Component.h"

namespace eng {

template <class C> class TypeBuilder;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // start afresh here instead of inheriting

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// The combined settings of the groups above (and on) an object.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Folds in the enabled groups on `go` (call from the root down).
    void Apply(const GameObject* go);
    // Folds in one group, when it is enabled.
    void Apply(const CanvasGroup& group);
    // Everything above and on `go`, walking up the hierarchy.
    static GroupState Of(const GameObject* go);
};

}  // namespace eng
