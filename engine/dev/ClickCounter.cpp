/*
 * Ties a button's click event to a text label: Start() draws the initial count and subscribes,
 * then each click raises the count and redraws through Show().
 */
#include "engine/dev/ClickCounter.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace eng {

void ClickCounter::Start() {
    Show();
    auto* button = GetComponent<Button>();
    if (!button) return;
    // The listener holds a handle, not a bare pointer, and does nothing once the handle yields
    // null.
    Handle<ClickCounter> self(this);
    button->onClick.AddListener([self] {
        if (ClickCounter* c = self.get()) {
            ++c->clicks;
            c->Show();
        }
    });
}

void ClickCounter::Show() {
    if (!label) return;
    std::string text = format;
    // Only the first {} is replaced; a format without one is shown as it stands.
    if (auto pos = text.find("{}"); pos != std::string::npos) text.replace(pos, 2, std::to_string(clicks));
    label->text = text;
}

void ClickCounter::Reflect(TypeBuilder<ClickCounter>& t) {
    t.Field("label", &ClickCounter::label).Field("format", &ClickCounter::format);
}

}  // namespace eng
