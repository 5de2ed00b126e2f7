#pragma once
// A one-button message box; the caller fills `message` after showing it.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class MsgPanel : public BasePanel {
public:
    eng::Handle<eng::Text> message;
    eng::Handle<eng::Button> okBtm;

    void Init() override;
    void ShowPanel() override;

    // Shows the box with `text` (the caller picks the language).
    static void Show(const std::string& text);

    static void Reflect(eng::TypeBuilder<MsgPanel>& t);
};
