/*
 * Shows a prize and holds at most one pending action until the button is clicked. The counted form
 * of UpdateContext stores the caller's action in GetAction, and the listener from Init takes it
 * out, runs it and then closes the notice.
 */
#include "game/menu/TipsPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/UIManager.h"

void TipsPanel::Reflect(eng::TypeBuilder<TipsPanel>& t) {
    t.Base<BasePanel>();
    t.Field("image", &TipsPanel::image).Field("countText", &TipsPanel::countText).Field("getBtn", &TipsPanel::getBtn);
    t.Field("sprites", &TipsPanel::sprites);
}

void TipsPanel::Init() {
    if (getBtn) getBtn->onClick.AddListener([this] {
        // Taken out before the call: the action may fill this notice again for the next prize.
        std::function<void()> action = std::move(GetAction);
        // Moving from a std::function leaves it in an unspecified state, so it is emptied
        // explicitly.
        GetAction = nullptr;
        if (action) action();
        UIManager::Instance().HidePanel<TipsPanel>();
        PlayButtonSound();
    });
}

void TipsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

std::shared_ptr<eng::Sprite> TipsPanel::GetImg(int type) const {
    // Type 2 picks index 1 and every other type index 0. With a single sprite loaded, type 2 falls
    // back to that one, and with none the result is null.
    size_t index = type == 2 ? 1 : 0;
    if (index < sprites.size()) return sprites[index];
    return sprites.empty() ? nullptr : sprites.front();
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
    if (countText) countText->text = std::to_string(count);
    if (image) {
        image->sprite = GetImg(type);
        image->SetNativeSize();
    }
    GetAction = std::move(cellBack);
}

void TipsPanel::UpdateContext(const std::string& name, std::shared_ptr<eng::Sprite> icon) {
    if (countText) countText->text = name;
    if (image) image->sprite = std::move(icon);
}
