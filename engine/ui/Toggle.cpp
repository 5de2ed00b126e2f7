/*
 * Flips a flag on click and keeps the toggles of a group exclusive. Turning one on makes its group
 * switch the others off through the same Set path; as those calls turn toggles off, they do not
 * call back into the group. The group stores no member list, but searches for toggles whose handle
 * points to it.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        // Nothing changed, so no event is sent, but the graphic is still brought in line with the
        // flag.
        UpdateVisual();
        return;
    }
    // Stored first, so listeners of the toggles switched off next already see this one as on. Its
    // own event goes out last.
    isOn_ = on;
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyToggleOn(this, notify);
    UpdateVisual();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::UpdateVisual() {
    Selectable::UpdateVisual();
    if (Graphic* g = graphic.get()) g->SetCanvasAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.get();
    // Only clicks are held back here; SetIsOn(false) from code can still leave the group with none
    // on.
    if (isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Property<bool>("isOn", [](const Toggle& x) { return x.isOn(); }, [](Toggle& x, const bool& v) { x.SetIsOnWithoutNotify(v); });
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
}

// ---- group ----------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    // Disabled toggles are left out, so one that is on while disabled stays on when another turns
    // on.
    for (Toggle* t : FindObjectsOfType<Toggle>())
        if (t->group.get() == this && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        // The caller is already on by now and would be switched straight off again if it were not
        // skipped.
        if (t == toggle || !t->isOn()) continue;
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace eng
