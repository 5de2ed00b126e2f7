#pragma once
// The one-time gift pack: watch a rewarded video for skin 1, character 1 and 3000 coins.
// Once claimed ("BastionPackGetState" 1) the pack button is never offered again.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class PackPanel : public BasePanel {
public:
    static constexpr int kRewardCoins = 3000;

    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> getPackBtn;        // watch the video
    std::shared_ptr<eng::Sprite> itemSprite;    // shown in the tips panel after the grant

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void GetPackReward();
    void GetAllReward();
    // The pack button is offered only while the pack is unclaimed.
    void SetPackButton();

    // The grant with the keys spelled out, so an answer arriving after the panel closed
    // still pays in full.
    static void GrantPack(const std::string& skinPrefix, const std::string& packKey,
                          std::shared_ptr<eng::Sprite> icon);
    static bool PackClaimed(const std::string& packKey);

    static void Reflect(eng::TypeBuilder<PackPanel>& t);

private:
    std::string SavePackGetState = "BastionPackGetState";
    std::string SaveSkinName = "PoliceItemSkin";
};
