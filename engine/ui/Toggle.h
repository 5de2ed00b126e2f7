#pragma once
// Toggle: an on/off switch. A click flips it; its graphic (a check mark) shows only
// while it is on. Toggles that share a ToggleGroup are exclusive: turning one on turns
// the others off, and unless the group allows switching off, clicking the one that is on
// leaves it on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);              // sends onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    void UpdateVisual() override;
    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The active toggles of this group.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Turns every other toggle of the group off (Toggle calls this when it turns on).
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    static void Reflect(TypeBuilder<ToggleGroup>& t);
};

}  // namespace eng
