#pragma once
// Counts the clicks of the button on its object and shows the count in a text.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/ui/Text.h"

namespace eng {

class ClickCounter : public Component {
public:
    Handle<Text> label;
    std::string format = "Clicks: {}";  // {} becomes the count
    int clicks = 0;

    static void Reflect(TypeBuilder<ClickCounter>& t);

protected:
    void Start() override;

private:
    void Show();
};

}  // namespace eng
