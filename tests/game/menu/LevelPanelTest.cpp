/*
 * Drives the level select through the real UI manager: which levels are locked, how pages turn,
 * and which offers open. Progress and brawns come from the shared BrawnManager, so a test sets
 * them before opening the panel or asks an open panel to refresh. Hiding takes some effects at
 * once, such as the advert command and the close button of the panel below, while the panel itself
 * stays registered until frames have run.
 */
#include "engine/ui/CanvasGroup.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/SignPanel.h"
#include "HubFixture.h"

namespace {
class LevelPanelTest : public HubFixture {
protected:
    // EXPECT is used because a gtest ASSERT cannot leave a function that returns a value. The one
    // frame lets the panel finish its start-up before the test reads it.
    LevelPanel* Open() {
        LevelPanel* panel = ui().ShowPanel<LevelPanel>();
        EXPECT_NE(panel, nullptr);
        Frames(1);
        return panel;
    }
    // Child 1 of a level button is its lock mark. The result comes from the mark alone, and the
    // helper also fails the test if the button's clickable state tells a different story.
    static bool Locked(const eng::Handle<eng::GameObject>& button) {
        auto* b = button->GetComponent<eng::Button>();
        eng::Transform* mark = button->transform()->GetChild(1);
        bool markShown = mark && mark->gameObject()->activeSelf();
        EXPECT_EQ(b && !b->interactable, markShown) << button->name << ": clickable and lock mark disagree";
        return markShown;
    }
    // Gives -1 when no page or more than one is active, so comparing with a page index also proves
    // that the other pages are hidden.
    static int ShownPage(const LevelPanel& p) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < p.pages.size(); ++i)
            if (p.pages[i]->activeSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -1;
    }
};
}  // namespace

TEST_F(LevelPanelTest, UnlocksTheFirstLevelsOnly) {
    struct Case {
        int levels;
        int unlocked;  // -1: all of them
    };
    // The cases cover no progress at all, the first level, a middle value and a count well beyond
    // the number of buttons, which must unlock them all without running past the list.
    for (Case c : {Case{3, 3}, Case{0, 0}, Case{1, 1}, Case{500, -1}}) {
        SCOPED_TRACE("Levels " + std::to_string(c.levels));
        BrawnManager::Instance().SetLevels(c.levels);
        if (c.levels == 0) eng::Prefs::DeleteKey("TestLevels");  // an absent key reads 0
        LevelPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(TemplateProblems(), "");
        ASSERT_GE(panel->levelButtons.size(), 10u);
        int expected = c.unlocked < 0 ? static_cast<int>(panel->levelButtons.size()) : c.unlocked;
        for (size_t i = 0; i < panel->levelButtons.size(); ++i)
            EXPECT_EQ(Locked(panel->levelButtons[i]), static_cast<int>(i) >= expected) << "level " << i + 1;
        ui().HidePanel<LevelPanel>();
        // The hidden panel has to be gone before the next round. Otherwise ShowPanel could meet
        // the old one, still showing the previous level count.
        Frames(60);
        ASSERT_EQ(UIManager::FindRegistered("LevelPanel"), nullptr);
    }
}

TEST_F(LevelPanelTest, UnlockOfferRefreshesAnOpenPanel) {
    BrawnManager::Instance().SetLevels(2);
    LevelPanel* panel = Open();
    ASSERT_TRUE(Locked(panel->levelButtons[2]));
    // Raising the level count does not redraw the open panel, so SetUnLockingStatus is called as
    // well. Going from 2 to 3 frees index 2 and leaves index 3 locked.
    BrawnManager::Instance().NextLevel();
    ui().GetPanel<LevelPanel>()->SetUnLockingStatus();
    EXPECT_FALSE(Locked(panel->levelButtons[2]));
    EXPECT_TRUE(Locked(panel->levelButtons[3]));
}

TEST_F(LevelPanelTest, PagesWrapBothWaysAndEachChangeIsAnAdvertMoment) {
    LevelPanel* panel = Open();
    ASSERT_EQ(panel->pages.size(), 2u);
    EXPECT_EQ(ShownPage(*panel), 0) << "the template shows the first page";
    panel->NextBtn->Press();
    EXPECT_EQ(panel->pageIndex, 1);
    EXPECT_EQ(ShownPage(*panel), 1);
    panel->NextBtn->Press();
    EXPECT_EQ(ShownPage(*panel), 0) << "next from the last page wraps to the first";
    panel->PrevBtn->Press();
    EXPECT_EQ(ShownPage(*panel), 1) << "previous from the first page wraps to the last";
    // Two presses of next and one of previous make exactly three, so opening the panel must not
    // send this placement itself.
    EXPECT_EQ(Count("ADShowNative", "105"), 3);
    ui().HidePanel<LevelPanel>();
    EXPECT_EQ(Count("ADShowNative", "105"), 4) << "closing is one too";
}

TEST_F(LevelPanelTest, WithoutBrawnsTheOfferOpensAndNothingElseChanges) {
    BrawnManager::Instance().SetBrawns(0);
    // A marker value: if the refused start had gone ahead with level 1, tempLevelId would no
    // longer be 4.
    BrawnManager::Instance().tempLevelId = 4;
    LevelPanel* panel = Open();
    panel->GetClickLevelID(1);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 0);
    EXPECT_EQ(BrawnManager::Instance().tempLevelId, 4);
    EXPECT_NE(UIManager::FindRegistered("LevelPanel"), nullptr) << "the level panel stays open";
    // Either outcome shows that the offer was requested: the panel is registered, or the log says
    // that its template is absent.
    EXPECT_TRUE(UIManager::FindRegistered("BrawnPanel") || eng::Log::Contains("no panel template UI/BrawnPanel"));
}

TEST_F(LevelPanelTest, TappingALockMarkOffersTheUnlock) {
    BrawnManager::Instance().SetLevels(1);
    LevelPanel* panel = Open();
    // The lock mark carries a button of its own, so a tap on a locked level lands there and not on
    // the disabled level button. Index 5 is level 6.
    auto* lock = panel->levelButtons[5]->transform()->GetChild(1)->gameObject()->GetComponent<eng::Button>();
    ASSERT_NE(lock, nullptr);
    lock->Press();
    EXPECT_TRUE(UIManager::FindRegistered("UnlockPanel") || eng::Log::Contains("no panel template UI/UnlockPanel"));
}

// The open page is shown as "n / pages", and a locked level still shows its number.
TEST_F(LevelPanelTest, PagesAreNumberedAndLockedLevelsKeepTheirNumbers) {
    BrawnManager::Instance().SetLevels(1);
    LevelPanel* panel = Open();
    ASSERT_TRUE(panel->pageText);
    const std::string pages = std::to_string(panel->pages.size());
    EXPECT_EQ(panel->pageText->text, "1 / " + pages);
    panel->PageNext();
    EXPECT_EQ(panel->pageText->text, "2 / " + pages);
    // The first step goes back from page 2 to page 1, the second wraps to the last page. With two
    // pages the text reads "2 / 2".
    panel->PagePrev();
    panel->PagePrev();
    EXPECT_EQ(panel->pageText->text, pages + " / " + pages) << "the arrows wrap";
    // Starts at index 1 because level 1 is the one unlocked here. The number is looked up under
    // the lock mark, so it has to be repeated there to stay readable.
    for (size_t i = 1; i < panel->levelButtons.size(); ++i) {
        ASSERT_TRUE(Locked(panel->levelButtons[i]));
        eng::Transform* number = panel->levelButtons[i]->transform()->GetChild(1)->Find("Number");
        ASSERT_NE(number, nullptr) << "level " << i + 1;
        EXPECT_EQ(number->gameObject()->GetComponent<eng::Text>()->text, std::to_string(i + 1));
    }
}

// One close button per screen: the panel under the top one has its close veiled.
TEST_F(LevelPanelTest, OnlyTheTopPanelShowsItsCloseButton) {
    auto* under = ui().ShowPanel<MainPanel>();
    (void)under;
    auto* shop = ui().ShowPanel<SignPanel>();
    Frames(2);
    // A veiled button is fully transparent and lets taps through, yet its object stays active. A
    // button without a CanvasGroup counts as not veiled.
    auto veiled = [](const eng::Handle<eng::Button>& b) {
        auto* g = b->gameObject()->GetComponent<eng::CanvasGroup>();
        return g && g->alpha == 0.0f && !g->blocksRaycasts;
    };
    ASSERT_TRUE(shop->closeBtn);
    EXPECT_FALSE(veiled(shop->closeBtn));
    LevelPanel* levels = Open();
    EXPECT_TRUE(veiled(shop->closeBtn)) << "covered by the level select";
    EXPECT_FALSE(veiled(levels->CloseBtn));
    // No frame is run before the next check, so the veil must be lifted by the hide call itself
    // and not when the fade-out ends.
    ui().HidePanel<LevelPanel>();
    EXPECT_FALSE(veiled(shop->closeBtn)) << "on top again as soon as the level select goes";
}
