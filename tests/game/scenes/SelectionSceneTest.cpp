// The selection scene and the menu scene's weapon carousel as the content files build
// them: prices, counts matching the weapon list, and every layout reference resolved.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/host/NativeHost.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/menu/GunSelection.h"
#include "game/scenes/LevelSelection.h"
#include "game/scenes/MenuUIManager.h"
#include "game/scenes/RobotSelection.h"

using namespace eng;

namespace {

// OnCall has an empty body, so the calls these scenes make to the native host during a test have
// no effect.
class QuietHost : public NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

class SelectionSceneTest : public ::testing::Test {
protected:
    // State is reset before the types are registered, and the host is in place before content is
    // installed. The log is cleared last, so the scan in Load sees only lines written after this
    // point. If the content install fails, the fatal assert keeps the test body from running.
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        RegisterGame(GameHost::None);
        NativeHost::Use(std::make_unique<QuietHost>());
        ASSERT_TRUE(InstallSceneContent());
        Log::Clear();
    }
    void TearDown() override { ResetGame(); }
    // The active scene is compared only after three steps of 1/60 s, 0.05 s in all. A fatal
    // failure here leaves just this helper, not the calling test, so callers still assert the
    // objects they look up before using them.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        for (int i = 0; i < 3; ++i) Runtime::Get().Step(1.0f / 60.0f);
        ASSERT_EQ(SceneManager::GetActiveScene().name, scene);
        // Any logged line containing ".json:" counts as a content problem, so an unresolved
        // reference fails the test even when no later check reads that field.
        for (const auto& line : Log::Lines())
            EXPECT_EQ(line.find(".json:"), std::string::npos) << "content problem: " << line;
    }
    // Gives 0 when the list can't be loaded, so the size comparisons fail against a filled
    // carousel instead of dereferencing nothing.
    static size_t WeaponCount() {
        auto list = Resources::LoadJson("weapons.json");
        return list ? (*list)["weapons"].size() : 0;
    }
    // Non-fatal checks let one run report each empty slot with its index. An empty list passes,
    // which is why callers compare sizes as well.
    template <class T>
    static void ExpectAll(const std::vector<Handle<T>>& list, const char* what) {
        for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(list[i]) << what << " " << i;
    }
};

}  // namespace

TEST_F(SelectionSceneTest, CarouselsHoldTheirModelsAndPrices) {
    Load("ModeSelection");
    auto* gun = FindObjectOfType<GunSelection>();
    auto* robots = FindObjectOfType<RobotSelection>();
    ASSERT_TRUE(gun && robots);

    EXPECT_EQ(gun->Weapons.size(), WeaponCount()) << "one model per weapon of the list, in its order";
    EXPECT_EQ(gun->properties.size(), gun->Weapons.size());
    // Prices go by weapon index. Index 0 costs 0, in line with weapon 0 being owned on a fresh
    // install.
    EXPECT_EQ(gun->WeaponsPrices, (std::vector<int>{0, 1500, 3000, 5000, 8000}));
    ExpectAll(gun->Weapons, "weapon model");
    ExpectAll(gun->properties, "weapon card");
    for (auto* b : {&gun->nextBtn, &gun->prevBtn, &gun->buyBtn, &gun->adBuyGunBtn}) EXPECT_TRUE(*b);
    EXPECT_TRUE(gun->playButton && gun->buyButton && gun->adBuyPanel && gun->totalCashText && gun->priceText);

    EXPECT_EQ(robots->Characters.size(), 3u);
    EXPECT_EQ(robots->properties.size(), 3u);
    EXPECT_EQ(robots->CharactersPrices, (std::vector<int>{0, 5000, 9000}));
    ExpectAll(robots->Characters, "character model");
    ExpectAll(robots->properties, "character card");
    for (auto* b : {&robots->nextBtn, &robots->prevBtn, &robots->buyBtn, &robots->adBuyPolicyBtn}) EXPECT_TRUE(*b);
    EXPECT_TRUE(robots->playButton && robots->buyButton && robots->adBuyPanel && robots->totalCashText &&
                robots->priceText);

    // Fresh install: character 0 and weapon 0 owned, the pool empty.
    EXPECT_EQ(Prefs::GetInt("Character0"), 1);
    EXPECT_EQ(Prefs::GetInt("weapon0"), 1);
    // The default of -1 tells a stored 0 from a missing key: if the scene had never written the
    // total, this would read -1 and fail.
    EXPECT_EQ(Prefs::GetInt("totalCoins", -1), 0);
}

TEST_F(SelectionSceneTest, LevelGridAndPagesAreWired) {
    Load("ModeSelection");
    auto* levels = FindObjectOfType<LevelSelection>();
    auto* ui = FindObjectOfType<MenuUIManager>();
    ASSERT_TRUE(levels && ui);
    ASSERT_EQ(levels->levels.size(), 10u);
    EXPECT_EQ(levels->hover.size(), 10u);
    for (auto& l : levels->levels) {
        ASSERT_TRUE(l);
        EXPECT_TRUE(l->GetComponent<Button>());
        // Only direct children are looked at, so a "Lock" nested deeper in the level button would
        // not count.
        bool hasLock = false;
        for (int i = 0; i < l->transform()->childCount(); ++i) hasLock |= l->transform()->GetChild(i)->gameObject()->name == "Lock";
        EXPECT_TRUE(hasLock) << l->name;
    }
    EXPECT_TRUE(levels->loading && levels->aud && levels->buttonSound && levels->playBtn && levels->backBtn);
    EXPECT_EQ(Prefs::GetInt("LastLevelUnLock"), 1);

    for (auto* page : {&ui->mainMenuBg, &ui->robotSelectionBg, &ui->weaponSelectionBg, &ui->levelSelectionBg}) {
        ASSERT_TRUE(*page);
        EXPECT_TRUE((*page)->GetComponent<Animation>()) << (*page)->name << " needs its page clip";
    }
    EXPECT_TRUE(ui->weapons && ui->charaters && ui->loading && ui->aud && ui->buttonSound);
    // Each dialog has to be assigned yet start inactive. The assert comes first because the next
    // line dereferences the handle.
    for (auto* d : {&ui->exitPanel, &ui->logoutPanel, &ui->adBuyPolicyPanel, &ui->adBuyGunPanel}) {
        ASSERT_TRUE(*d);
        EXPECT_FALSE((*d)->activeSelf());
    }
    for (auto* b : {&ui->playMainMenuBtn, &ui->backCharacterSelectionBtn, &ui->playCharacterSelectionBtn,
                    &ui->backWeaponSelectionBtn, &ui->playWeaponSelectionBtn, &ui->backLevelSelectionBtn,
                    &ui->noBuyPolicyBtn, &ui->noBuyGunBtn, &ui->exitBtn, &ui->yesBtn, &ui->noBtn, &ui->logoutBtn,
                    &ui->logoutYesBtn, &ui->logoutNoBtn})
        EXPECT_TRUE(*b);
    // The character models are the ones on show at load, and the weapon models stay hidden.
    EXPECT_TRUE(ui->charaters->activeSelf());
    EXPECT_FALSE(ui->weapons->activeSelf());
}

TEST_F(SelectionSceneTest, MenuSceneCarouselSitsOnCanvasWithEveryWeapon) {
    Load("Menu");
    GunSelection* gun = nullptr;
    // Picks the carousel by the name of its object rather than taking whichever is found first.
    // With no match gun stays null and the assert below stops the test.
    for (auto* g : FindObjectsOfType<GunSelection>(true))
        if (g->gameObject()->name == "Canvas") gun = g;
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->Weapons.size(), WeaponCount()) << "the shop and the carousel step over the same list";
    EXPECT_EQ(gun->WeaponsPrices.size(), gun->Weapons.size());
    ExpectAll(gun->Weapons, "weapon holder");
}
