/*
 * Folds the groups along an object's ancestors into one GroupState: Of gathers the chain upwards,
 * and Apply multiplies alpha and combines the flags.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

namespace eng {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void GroupState::Apply(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) Apply(*g);
}

void GroupState::Apply(const CanvasGroup& g) {
    if (!g.enabled()) return;
    // Drops what came from above before this group's values go in: with 0.5 above and 0.8 here,
    // alpha becomes 0.8 instead of 0.4.
    if (g.ignoreParentGroups) *this = GroupState{};
    alpha *= Mathf::Clamp01(g.alpha);
    interactable = interactable && g.interactable;
    blocksRaycasts = blocksRaycasts && g.blocksRaycasts;
}

GroupState GroupState::Of(const GameObject* go) {
    // Collected upwards, applied downwards, so ignoreParentGroups cuts at the right place.
    const GameObject* chain[128];
    // The chain holds at most 128 objects, counted from `go` upwards; ancestors beyond that do not
    // contribute.
    int n = 0;
    for (const Transform* t = go->transform(); t && n < 128; t = t->parent()) chain[n++] = t->gameObject();
    GroupState s;
    for (int i = n - 1; i >= 0; --i) s.Apply(chain[i]);
    return s;
}

}  // namespace eng
