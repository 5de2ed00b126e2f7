/*
 * Checks the smaller menu panels: the prize notice, settings, exit, logout, message and sidebar.
 * Buttons are pressed as a player would, and the results are read from stored volumes, visible
 * buttons and the commands the host recorded. Settings and exit also depend on channel
 * information, which a test delivers by hand with Channel after the panel has asked for it. A
 * closed panel needs its fade-out frames before it is gone, so pointers are taken again when a
 * panel is reopened.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Sprites.h"
#include "game/menu/ExitPanel.h"
#include "game/menu/LogoutPanel.h"
#include "game/menu/MsgPanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/SidebarPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/ui/BKMusic.h"
#include "tests/game/menu/RewardsFixture.h"

using eng::Prefs;

namespace {
// The one %s is filled with a bare true or false, so showExit arrives as a JSON boolean, while
// entrance is a quoted string.
const char* kChannel = R"({"channelName": "test", "platform": "Pc", "mail": "help@example.org", "showMail": true,
    "showLogout": false, "showExit": %s, "safeSize": 0, "entrance": "true"})";

std::string ChannelJson(bool showExit) {
    // The buffer must hold the whole filled template, since snprintf cuts longer text short and
    // the result would no longer be valid JSON. Returning buf builds a std::string, so the local
    // array may go away.
    char buf[512];
    std::snprintf(buf, sizeof buf, kChannel, showExit ? "true" : "false");
    return buf;
}

class UtilityPanelsTest : public RewardsFixture {
protected:
    BKMusic* MakeMusic() {
        eng::GameObject* go = eng::GameObject::Create("BKMusic");
        // The AudioSource goes on first, so it is already on the object when BKMusic is added.
        go->AddComponent<eng::AudioSource>();
        return go->AddComponent<BKMusic>();
    }
};
}  // namespace

TEST_F(UtilityPanelsTest, TemplatesLoadWithoutProblems) {
    ui().ShowPanel<SettingPanel>();
    ui().ShowPanel<LogoutPanel>();
    ui().ShowPanel<MsgPanel>();
    ui().ShowPanel<TipsPanel>();
    ui().ShowPanel<SidebarPanel>();
    // The exit panel is only fetched, because whether it is shown depends on the channel's answer,
    // and none is given in this test.
    ui().GetPanel<ExitPanel>();
    Frames(2);
    EXPECT_EQ(TemplateProblems(), "");
}

TEST_F(UtilityPanelsTest, TipsPicksThePictureByTypeAndCallsTheActionOnce) {
    TipsPanel* tips = ui().ShowPanel<TipsPanel>();
    Frames(2);
    // The cases below index sprites 0 and 1, so a shorter list has to stop the test here.
    ASSERT_GE(tips->sprites.size(), 2u);
    struct Case { int type; size_t picture; };
    // Type 2 comes first and selects picture 1. Types 1 and 3 then have to bring picture 0 back
    // and cannot pass just because it was there from the start.
    for (Case c : {Case{2, 1}, Case{1, 0}, Case{3, 0}}) {
        tips->UpdateContext(c.type, 3, nullptr);
        EXPECT_EQ(tips->countText->text, "3");
        EXPECT_EQ(tips->image->sprite, tips->sprites[c.picture]) << "type " << c.type;
        EXPECT_EQ(tips->GetImg(c.type), tips->sprites[c.picture]);
    }
    int calls = 0;
    tips->UpdateContext(2, 100, [&calls] { ++calls; });
    EXPECT_EQ(tips->countText->text, "100");
    Press(tips->getBtn);
    Press(tips->getBtn);  // a second press during the fade-out has nothing left to call
    EXPECT_EQ(calls, 1);
    Frames(40);
    EXPECT_FALSE(Open("TipsPanel"));
}

TEST_F(UtilityPanelsTest, NamedPrizeKeepsThePictureSizeAndOnlyCloses) {
    TipsPanel* tips = ui().ShowPanel<TipsPanel>();
    Frames(2);
    // The size is noted before the icon changes, so the later comparison shows that a different
    // sprite does not resize the picture.
    eng::Vector2 size = tips->image->rectTransform()->sizeDelta();
    auto icon = eng::Sprites::Load("Icons/Gift");
    tips->UpdateContext("Medkit", icon);
    EXPECT_EQ(tips->countText->text, "Medkit");
    EXPECT_EQ(tips->image->sprite, icon);
    EXPECT_EQ(tips->image->rectTransform()->sizeDelta(), size);
    Press(tips->getBtn);
    Frames(40);
    EXPECT_FALSE(Open("TipsPanel"));
}

TEST_F(UtilityPanelsTest, MusicSwitchSilencesStoresAndShowsTheOtherButton) {
    MakeMusic();
    SettingPanel* s = ui().ShowPanel<SettingPanel>();
    Frames(2);
    // The visible button is the one that changes the state: while music is on, only the button
    // that switches it off is shown.
    EXPECT_TRUE(Shown(s->musicCloseBtn));
    EXPECT_FALSE(Shown(s->musicOpenBtn));
    EXPECT_TRUE(Sent("TestADShowNative", "103")) << "settings open with the win placement";
    Press(s->musicCloseBtn);
    // The fallback is the opposite of the expected value, so a missing key would fail the check.
    // Reading 0 with a fallback of 1 proves that 0 was stored. The other volume checks work the
    // same way.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameMusicValue", 1.0f), 0.0f);
    EXPECT_TRUE(Shown(s->musicOpenBtn));
    EXPECT_FALSE(Shown(s->musicCloseBtn));

    Press(s->closeBtn);
    Frames(40);
    // The first settings panel is gone after its fade-out, so s is taken again. The new panel has
    // to choose its button from the stored volume.
    s = ui().ShowPanel<SettingPanel>();
    Frames(2);
    EXPECT_TRUE(Shown(s->musicOpenBtn)) << "reopened, the panel offers to switch music back on";
    Press(s->musicOpenBtn);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameMusicValue", 0.0f), 1.0f);
    EXPECT_TRUE(Shown(s->musicCloseBtn));
}

TEST_F(UtilityPanelsTest, SoundPairIsBoundInTheTemplate) {
    MakeMusic();
    SettingPanel* s = ui().ShowPanel<SettingPanel>();
    Frames(2);
    Press(s->soundCloseBtn);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameSoundValue", 1.0f), 0.0f);
    EXPECT_TRUE(Shown(s->soundOpenBtn));
    EXPECT_FALSE(Shown(s->soundCloseBtn));
    Frames(1);  // a button shown this frame takes its binding before its first frame
    Press(s->soundOpenBtn);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameSoundValue", 0.0f), 1.0f);
    EXPECT_TRUE(Shown(s->soundCloseBtn));
}

TEST_F(UtilityPanelsTest, ChannelDecidesLogoutAndTheMailLineInEitherLanguage) {
    for (Language lang : {Language::English, Language::Chinese}) {
        LanguageManager::mLanguage = lang;
        SettingPanel* s = ui().ShowPanel<SettingPanel>();
        Frames(2);
        // Settings ask for the channel information when they open, and this answers that request.
        // With showLogout false and showMail true, the logout button disappears and the mail line
        // appears.
        Channel(ChannelJson(true));
        EXPECT_FALSE(Shown(s->logoutBtn));
        ASSERT_TRUE(s->email->gameObject()->activeInHierarchy());
        EXPECT_EQ(s->email->text, lang == Language::Chinese ? "客服邮箱:help@example.org" : "Email:help@example.org");
        // The panel must be gone before the next round, so that the other language is applied to a
        // newly built one.
        ui().HidePanel<SettingPanel>();
        Frames(40);
    }
}

TEST_F(UtilityPanelsTest, ExitWithoutTheChannelsDialogueQuitsWithoutShowingThePanel) {
    SettingPanel* s = ui().ShowPanel<SettingPanel>();
    Frames(2);
    Channel(ChannelJson(false));
    Press(s->exitBtn);
    // The first answer served the settings panel. Pressing exit sends a further request, and this
    // second answer decides between quitting at once and showing the dialogue.
    Channel(ChannelJson(false));
    EXPECT_TRUE(Sent("ADShowQuit", ""));
    EXPECT_FALSE(Open("ExitPanel"));
    // The check is repeated after many frames to catch a panel that would appear late.
    Frames(40);
    EXPECT_FALSE(Open("ExitPanel"));
}

TEST_F(UtilityPanelsTest, ExitWithTheDialogueShowsItAndYesQuits) {
    SettingPanel* s = ui().ShowPanel<SettingPanel>();
    Frames(2);
    Channel(ChannelJson(true));
    Press(s->exitBtn);
    EXPECT_FALSE(Open("ExitPanel")) << "the panel waits for the channel";
    Channel(ChannelJson(true));
    EXPECT_TRUE(Open("ExitPanel"));
    EXPECT_FALSE(Sent("ADShowQuit", ""));
    Frames(2);
    ExitPanel* exit = ui().GetPanel<ExitPanel>();
    Press(exit->noBtn);
    Frames(40);
    EXPECT_FALSE(Open("ExitPanel"));
    EXPECT_FALSE(Sent("ADShowQuit", ""));

    // The settings panel is still open, so its exit button can be used again. Each press asks the
    // channel anew, and without this second answer the dialogue would not appear.
    Press(s->exitBtn);
    Channel(ChannelJson(true));
    Frames(2);
    // No quit command had been sent up to the refusal above, so the one found next comes from this
    // button.
    Press(ui().GetPanel<ExitPanel>()->yesBtn);
    EXPECT_TRUE(Sent("ADShowQuit", ""));
}

TEST_F(UtilityPanelsTest, LogoutMessageAndSidebarButtons) {
    LogoutPanel* logout = ui().ShowPanel<LogoutPanel>();
    Frames(2);
    Press(logout->yesBtn);
    EXPECT_TRUE(Sent("onLogout", ""));
    Press(logout->noBtn);

    // Show both opens the panel and sets its text, which is why the panel is fetched only
    // afterwards to read the message.
    MsgPanel::Show("Hello");
    Frames(2);
    MsgPanel* msg = ui().GetPanel<MsgPanel>();
    EXPECT_EQ(msg->message->text, "Hello");
    EXPECT_TRUE(Sent("ADShowNative", "108"));
    Press(msg->okBtm);

    SidebarPanel* side = ui().ShowPanel<SidebarPanel>();
    Frames(2);
    Press(side->okBtm);
    EXPECT_TRUE(Sent("onShowSideCardView", ""));
    // One wait is enough for all three panels, since their fade-outs run over the same frames.
    Frames(40);
    EXPECT_FALSE(Open("LogoutPanel"));
    EXPECT_FALSE(Open("MsgPanel"));
    EXPECT_FALSE(Open("SidebarPanel"));
}
