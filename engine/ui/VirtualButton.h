#pragma once
// VirtualButton: an on-screen button held like a key. While a finger is down on it the
// named virtual button is held (Input::GetButton(buttonName) reads it, next to the
// keyboard and gamepad bindings), with its down and up edges.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

template <class C> class TypeBuilder;

class VirtualButton : public Component, public PointerHandler {
public:
    std::string buttonName = "Fire";

    bool isHeld() const { return held_; }

    unsigned PointerKinds() const override { return kPointerPress; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<VirtualButton>& t);

protected:
    void OnDisable() override;

private:
    bool held_ = false;
    int64_t pointer_ = 0;
};

}  // namespace eng
