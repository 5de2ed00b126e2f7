// Every button of every shipped panel template plays "Sounds/Button" when pressed (the
// lucky-bag games' tap button plays their own "Sounds/FDBtn"). Each
// button is pressed on a freshly opened panel, straight through its click handlers (a
// refusal such as "not enough coins" must click too), and the ones that stay silent are
// listed by template and object path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioClips.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/SceneTypes.h"
#include "game/ui/BKMusic.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {
class ButtonSoundTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        AudioSystem::Install(true);
        MakeAudioManager();
    }
    static void MakeAudioManager() {
        GameObject* go = GameObject::Create("BKMusic");
        go->AddComponent<AudioSource>()->playOnAwake = false;
        go->AddComponent<BKMusic>();
    }
    // The panel of this template, opened and past its first frame (Init), on a fresh game.
    BasePanel* OpenFresh(const std::string& name) {
        GameFixture::TearDown();
        GameFixture::SetUp();
        AudioSystem::Install(true);
        MakeAudioManager();
        BasePanel* panel = UIManager::Instance().ShowPanelByName(name);
        Frames(2);
        return panel;
    }
    static std::vector<Button*> Buttons(BasePanel* panel) {
        return panel ? panel->gameObject()->GetComponentsInChildren<Button>(true) : std::vector<Button*>{};
    }
    static std::string PathOf(const Button* b, const BasePanel* panel) {
        std::string path;
        for (Transform* t = b->transform(); t && t != panel->transform(); t = t->parent())
            path = "/" + t->gameObject()->name + path;
        return path;
    }
    // Click sounds playing: "Sounds/Button", or the lucky-bag games' own tap "Sounds/FDBtn".
    static size_t Clicks() {
        AudioClip* click = AudioClips::Load("Sounds/Button");
        AudioClip* luckyTap = AudioClips::Load("Sounds/FDBtn");
        size_t n = 0;
        for (GameObject* go : GameObject::FindGameObjectsWithTag("TempSounds")) {
            auto* source = go->GetComponent<AudioSource>();
            n += source && (source->clip == click || source->clip == luckyTap);
        }
        return n;
    }
};
}  // namespace

TEST_F(ButtonSoundTest, EveryButtonOfEveryPanelClicks) {
    std::vector<std::string> panels;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PRECINCT_SOURCE_DIR) + "/content/prefabs/UI"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "Canvas") panels.push_back(entry.path().stem());
    std::sort(panels.begin(), panels.end());
    ASSERT_GT(panels.size(), 20u);

    std::string silent;
    int pressed = 0;
    for (const std::string& name : panels) {
        BasePanel* panel = OpenFresh(name);
        ASSERT_NE(panel, nullptr) << name;
        const size_t count = Buttons(panel).size();
        for (size_t i = 0; i < count; ++i) {
            panel = OpenFresh(name);
            std::vector<Button*> buttons = Buttons(panel);
            ASSERT_EQ(buttons.size(), count) << name << ": the same template builds the same buttons";
            const std::string path = PathOf(buttons[i], panel);
            // A button hidden for now (the other half of a switch, a later page) is pressed
            // as it would be once shown.
            for (Transform* t = buttons[i]->transform(); t && t != panel->transform(); t = t->parent())
                t->gameObject()->SetActive(true);
            Frames(1);
            const size_t before = Clicks();
            buttons[i]->onClick.Invoke();
            Frames(1);
            ++pressed;
            if (Clicks() <= before) silent += name + path + "\n";
        }
    }
    EXPECT_GT(pressed, 100);
    EXPECT_EQ(silent, "") << "buttons that play no \"Sounds/Button\"";
}

// Escape / Back on a panel does what its close button does: every panel that shows one
// is closed by the key, the hub starts the exit flow, and the mission HUD keeps its keys.
TEST_F(ButtonSoundTest, EscapeClosesEveryPanelAsItsCloseButtonWould) {
    std::string notClosed;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PRECINCT_SOURCE_DIR) + "/content/prefabs/UI")) {
        const std::string name = entry.path().stem();
        if (entry.path().extension() != ".json" || name == "Canvas") continue;
        BasePanel* panel = OpenFresh(name);
        ASSERT_NE(panel, nullptr) << name;
        Frames(6 * 60);  // delayed close buttons (the lucky bags') have popped in
        ASSERT_EQ(UIManager::Instance().TopPanel(), panel) << name;
        const bool hasClose = panel->CloseButton() != nullptr;
        const bool cancelled = UIManager::Instance().CancelTopPanel();
        Frames(60);
        const bool closed = UIManager::FindRegistered(name) == nullptr;
        SCOPED_TRACE(name);
        if (name == "MainPanel") {
            EXPECT_TRUE(cancelled);
            EXPECT_NE(UIManager::FindRegistered("ExitPanel"), nullptr) << "the hub's Escape is the exit flow";
        } else if (name == "GamePanel") {
            EXPECT_FALSE(panel->TakesMenuKeys());
            EXPECT_FALSE(cancelled) << "the mission keeps Escape for itself";
        } else if (hasClose) {
            if (!cancelled || !closed) notClosed += name + "\n";
        } else {
            EXPECT_FALSE(cancelled) << "nothing to press";
        }
    }
    EXPECT_EQ(notClosed, "");
}

// Every tap target is at least 80 px each way at 1280 x 720: the button itself, or the
// transparent HitArea a small button carries.
TEST_F(ButtonSoundTest, EveryTapTargetIsAtLeast80Pixels) {
    std::string small;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PRECINCT_SOURCE_DIR) + "/content/prefabs/UI")) {
        const std::string name = entry.path().stem();
        if (entry.path().extension() != ".json" || name == "Canvas") continue;
        BasePanel* panel = OpenFresh(name);
        ASSERT_NE(panel, nullptr) << name;
        Frames(6 * 60);  // pop-ins done, the lucky bags' delayed close buttons too
        for (Button* b : Buttons(panel)) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            auto size = [](Transform* t) {
                auto* rt = dynamic_cast<RectTransform*>(t);
                Rect r = rt ? rt->screenRect() : Rect{};
                return std::min(r.width, r.height);
            };
            float target = size(b->transform());
            if (Transform* hit = b->transform()->Find("HitArea")) target = std::max(target, size(hit));
            if (target < 79.5f) small += name + PathOf(b, panel) + " " + std::to_string(static_cast<int>(target)) + "\n";
        }
    }
    EXPECT_EQ(small, "") << "tap targets smaller than 80 px";
}
