#pragma once
// Slider: a value between minValue and maxValue (whole numbers if asked), set by
// pressing or dragging along it. The fill rect stretches from the start to the value
// and the handle sits at the value (both through their anchors, inside their parents).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENG_UI_ENUM_FIELD(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable {
public:
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    float value() const { return value_; }
    // 0..1 between min and max.
    float normalizedValue() const;
    bool isDragging() const { return dragging_; }

    // Each keeps the value inside the range (rounded when wholeNumbers), sending
    // onValueChanged when that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);

    void UpdateVisual() override;

    unsigned PointerKinds() const override { return kPointerPress | kPointerHover | kPointerDrag; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Slider>& t);

protected:
    void OnDisable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(Vector2 screenPoint);
    bool horizontal() const { return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft; }
    bool reversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    bool dragging_ = false;
    int64_t dragPointer_ = 0;
};

}  // namespace eng
