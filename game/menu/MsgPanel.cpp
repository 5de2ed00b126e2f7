/*
 * Shows a short text with an OK button that closes it again. Show opens the panel through
 * UIManager first, because only then is there a label to write to, and skips the text if either is
 * missing.
 */
#include "game/menu/MsgPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/UIManager.h"

void MsgPanel::Reflect(eng::TypeBuilder<MsgPanel>& t) {
    t.Base<BasePanel>();
    t.Field("message", &MsgPanel::message).Field("okBtm", &MsgPanel::okBtm);
}

void MsgPanel::Init() {
    if (okBtm) okBtm->onClick.AddListener([] {
        UIManager::Instance().HidePanel<MsgPanel>();
        PlayButtonSound();
    });
}

void MsgPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void MsgPanel::Show(const std::string& text) {
    MsgPanel* panel = UIManager::Instance().ShowPanel<MsgPanel>();
    if (panel && panel->message) panel->message->text = text;
}
