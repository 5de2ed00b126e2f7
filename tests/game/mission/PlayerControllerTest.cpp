// The rig controller in the mission scene as shipped (characters, bikes, start points, HUD),
// and on its own where a case needs other scene data (the start points).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/mission/GameUIController.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/PlayerController.h"
#include "game/player/FPSPlayer.h"
#include "game/state/Constants.h"
#include "game/vehicles/Motorbike.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

// Plays the rig controller through the loaded mission scene, then checks its percent text and
// start-point draw alone, and last a plain walker on a floor built in code. The scene cases begin
// with Load, which caches the rig, HUD, bike and player that later steps read. They then switch
// rigs, close the dialogue that holds time at 0, and run frames before measuring where things
// ended up. A dialogue must be closed before physics or movement is awaited. The selected
// character and the time scale are shared state, so TearDown resets them.
class RigSwitchTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Load asks for the scene by name, so its content has to be installed first. A fatal
        // failure here keeps the test body from running.
        ASSERT_TRUE(InstallSceneContent());
    }
    // Several cases end or pass through a stopped clock and each picks a character. Both values
    // outlive the fixture, so without this reset the next test could begin with time at 0 or with
    // the wrong rider.
    void TearDown() override {
        GameFixture::TearDown();
        Constants::selectedCharacter = 1;
        Time::SetTimeScale(1.0f);
    }

    // The character is set before the scene loads, because the bike, model and starting health
    // follow from it. It may be called several times in one test; each call replaces the cached
    // pointers, so nothing taken from an earlier load should be used afterwards.
    void Load(int character) {
        Constants::selectedCharacter = character;
        SceneManager::LoadScene("GamePlay");
        Frames(3);  // the start routine waits a frame
        rig = PlayerController::instance;
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(rig->chosenBike(), nullptr);
        bike = rig->chosenBike()->GetComponent<Motorbike>();
        player = rig->fpsPlayer.get();
        ASSERT_TRUE(bike && player);
        hud = GameUIController::instance;
        ASSERT_NE(hud, nullptr);
    }
    // Counts frames instead of watching the clock, so it ends even while the time scale is 0.
    // Adding 0.5 before the cast rounds to the nearest frame: a quotient of 29.9999 gives 30, not
    // 29.
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Tests the handle before using it, and asks for the hierarchy state, so an object under an
    // inactive parent counts as off.
    static bool On(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    float Health() const { return player->GetComponent<FPSPlayer>()->hitPoints; }

    PlayerController* rig = nullptr;
    GameUIController* hud = nullptr;
    Motorbike* bike = nullptr;
    GameObject* player = nullptr;
};

// Each character brings its own motorbike, police model and starting health; the mission
// starts on foot at one of the start points with a full bar.
TEST_F(RigSwitchTest, TheChosenCharacterSetsTheBikeTheModelAndTheHealthBar) {
    struct Case {
        int character;
        const char* bike;
        const char* model;
        float health;
    };
    for (Case c : {Case{0, "PoliceBike1", "PoliceMan1", 200}, Case{1, "PoliceBike2", "PoliceMan2", 500},
                   Case{2, "PoliceBike3", "PoliceMan3", 700}}) {
        SCOPED_TRACE(c.character);
        Load(c.character);
        EXPECT_EQ(rig->chosenBike()->name, c.bike);
        // The chosen bike is inactive too, since the mission starts on foot.
        for (const auto& b : rig->bikePlayer) EXPECT_FALSE(b->activeSelf()) << b->name << " waits for the switch";
        // Comparing the flag with the name match checks both sides at once: the chosen model is on
        // and the others are off.
        for (const auto& m : rig->policeMen) EXPECT_EQ(m->activeSelf(), m->name == c.model) << m->name;
        EXPECT_FLOAT_EQ(rig->healthSlider->maxValue(), c.health);
        EXPECT_FLOAT_EQ(rig->healthSlider->value(), c.health);
        EXPECT_EQ(rig->healthPercentageText->text, "100%");
        EXPECT_TRUE(rig->isShootingMode);
        EXPECT_FALSE(On(hud->bikeControls));
        EXPECT_TRUE(On(hud->shootingControls));
        EXPECT_FALSE(On(rig->bikeCam));
        EXPECT_EQ(rig->minimapPlayerScript->target.get(), player->transform());
        // startPoint() is an index into playerPositions, so the expected place is whichever point
        // this load drew.
        Vector3 start = rig->playerPositions[static_cast<size_t>(rig->startPoint())]->position();
        Vector3 at = player->transform()->position();
        // Both heights are set to 0 in the distance, so only the place on the ground counts; the
        // message prints the full positions.
        EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {start.x, 0, start.z}), 0.05f) << at.x << "," << at.y << "," << at.z << " vs " << start.x << "," << start.y << "," << start.z;
    }
}

// Two switches in a row come back to the foot rig, and each shows the change dialogue with
// the game stopped until its OK.
TEST_F(RigSwitchTest, TwoSwitchesReturnToTheFootRigWithTheDialogueEachTime) {
    Load(1);
    Log::Clear();
    GameObject* weaponHolder = rig->fpsPlayerObjects[0].get();
    int dialogues = 0;

    rig->PlayerSwitch();
    EXPECT_TRUE(Log::Contains("Moto"));
    // On gives true or false, so each visible dialogue adds 1 and the total after both switches
    // must be 2.
    dialogues += On(rig->ChangeDialogue);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(rig->isShootingMode);
    EXPECT_TRUE(rig->chosenBike()->activeSelf());
    EXPECT_TRUE(On(rig->bikeCam));
    EXPECT_FALSE(weaponHolder->activeSelf());
    // Only the weapon holder is switched off; the player object stays active, which is what lets
    // its scripts go on while riding.
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(On(hud->bikeControls));
    EXPECT_FALSE(On(hud->shootingControls));
    EXPECT_EQ(rig->minimapPlayerScript->target.get(), rig->chosenBike()->transform());
    // Index 1 is the model of character 1, loaded above. Its first child is hidden on the bike and
    // must be back after the second switch.
    EXPECT_FALSE(rig->policeMen[1]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(Motorbike::ridden.get(), bike);
    EXPECT_EQ(EventSystem::Tap(rig->changeOKButton->gameObject()), "");
    EXPECT_FALSE(On(rig->ChangeDialogue));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), bike->fpsPos->position()), 0.05f)
        << "the foot rig rides along";

    // The second switch through the HUD's button.
    Log::Clear();
    EXPECT_EQ(EventSystem::Tap(rig->switchButton->gameObject()), "");
    EXPECT_TRUE(Log::Contains("Gun"));
    dialogues += On(rig->ChangeDialogue);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(rig->isShootingMode);
    EXPECT_FALSE(rig->chosenBike()->activeSelf());
    EXPECT_FALSE(On(rig->bikeCam));
    EXPECT_TRUE(weaponHolder->activeSelf());
    EXPECT_FALSE(On(hud->bikeControls));
    EXPECT_TRUE(On(hud->shootingControls));
    EXPECT_EQ(rig->minimapPlayerScript->target.get(), player->transform());
    EXPECT_TRUE(rig->policeMen[1]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(rig->policeMen[1]->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(Motorbike::ridden.get(), nullptr);
    rig->ChangeOK();
    EXPECT_EQ(dialogues, 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Seconds(1.0f);
    // The bike stays parked where it stopped, the player on foot beside it.
    GameObject* parked = bike->parked.get();
    ASSERT_NE(parked, nullptr);
    EXPECT_TRUE(parked->activeSelf());
    Vector3 gap = player->transform()->position() - parked->transform()->position();
    // Height is dropped so that the limits below measure the sideways step only: clear of the
    // bike, yet still next to it.
    gap.y = 0;
    EXPECT_GT(gap.magnitude(), 0.7f);
    EXPECT_LT(gap.magnitude(), 1.5f);
    EXPECT_FALSE(player->GetComponent<Rigidbody>()->isKinematic()) << "walks again";
}

// The vitals keep running on the foot rig while it rides along, so a hit on the motorbike
// still lowers the bar.
TEST_F(RigSwitchTest, AHitWhileRidingLowersTheHealthBar) {
    Load(0);
    rig->PlayerSwitch();
    rig->ChangeOK();
    Frames(2);
    player->GetComponent<FPSPlayer>()->ApplyDamage(25.0f);
    // 200 - 25 = 175, read from the slider before another frame runs. The text is read one frame
    // later, as 175 / 200 = 87.5%.
    EXPECT_FLOAT_EQ(rig->healthSlider->value(), 175.0f);
    Frames(1);
    EXPECT_EQ(rig->healthPercentageText->text, "87.5%");
    EXPECT_FLOAT_EQ(Health(), 175.0f);
}

// A crash throws the rider clear: on foot beside the bike, which is left lying.
TEST_F(RigSwitchTest, ACrashPutsTheRiderOnFootBesideTheFallenBike) {
    Load(1);
    rig->PlayerSwitch();
    rig->ChangeOK();
    Seconds(0.5f);
    bike->Crash();
    // The rider leaves the bike only after throwDelay, so the wait runs slightly past it.
    Seconds(bike->throwDelay + 0.05f);
    EXPECT_TRUE(rig->isShootingMode);
    EXPECT_TRUE(On(rig->ChangeDialogue));
    // The crash opens the same dialogue as a switch, so it has to be closed before the three
    // seconds in which bike and rider come to rest.
    rig->ChangeOK();
    Seconds(3.0f);
    GameObject* parked = bike->parked.get();
    ASSERT_TRUE(parked && parked->activeSelf());
    // The dot product is 1 for an upright bike and 0 for one flat on its side; below 0.5 means
    // tipped by more than 60 degrees.
    EXPECT_LT(Vector3::Dot(parked->transform()->up(), Vector3::up()), 0.5f) << "lying on its side";
    Vector3 gap = player->transform()->position() - parked->transform()->position();
    gap.y = 0;
    EXPECT_LT(gap.magnitude(), 2.5f);
    EXPECT_NEAR(player->transform()->position().y, 1.0f, 0.15f) << "standing on the road";
}

// Stopped along a wall on the rider's side, the rider gets off on the other side.
TEST_F(RigSwitchTest, GettingOffBesideAWallStepsOffOnTheOtherSide) {
    Load(1);
    rig->PlayerSwitch();
    rig->ChangeOK();
    Seconds(0.5f);
    Transform* b = bike->transform();
    Vector3 right = b->right();
    GameObject* wall = GameObject::Create("Wall");
    // The wall's centre is 1 m to the bike's left and the box is 0.4 thick, so it fills the strip
    // from 0.8 to 1.2 m on that side, turned with the bike.
    wall->transform()->SetPositionAndRotation(b->position() - right * 1.0f + Vector3::up() * 1.5f, b->rotation());
    wall->AddComponent<BoxCollider>()->SetSize({0.4f, 3, 4});
    Frames(2);
    rig->PlayerSwitch();
    rig->ChangeOK();
    Seconds(0.5f);
    Vector3 gap = player->transform()->position() - bike->parked->transform()->position();
    // Measured along the bike's right, taken before the switch: a step to the left would give a
    // negative number.
    EXPECT_GT(Vector3::Dot(gap, right), 0.6f) << "on the right, away from the wall";
    EXPECT_NEAR(player->transform()->position().y, 1.0f, 0.15f);
}

// The bike's on-screen pedals and bars reach it through the rider's input bridge, as the
// keys and the gamepad do; the read-out shows its speed and gear.
TEST_F(RigSwitchTest, TheBikesOwnControlsRideItAndTheReadoutFollows) {
    Load(1);
    rig->PlayerSwitch();
    rig->ChangeOK();
    Frames(2);
    GameObject* readout = hud->bikeControls->transform()->Find("Readout")->gameObject();
    Text* speedText = readout->transform()->Find("Speed")->gameObject()->GetComponent<Text>();
    Text* gearText = readout->transform()->Find("Gear")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(speedText->text, "0");
    // A virtual button stays held until its SetButtonUp, so the throttle is open for the whole
    // second.
    VirtualInput::SetButtonDown("Throttle");
    Seconds(1.0f);
    VirtualInput::SetButtonUp("Throttle");
    EXPECT_GT(bike->speed, 3.0f);
    EXPECT_EQ(speedText->text, std::to_string(static_cast<int>(std::lround(bike->speedKmh()))));
    EXPECT_EQ(gearText->text, std::to_string(bike->gear));
    VirtualInput::SetButtonDown("Steer Right");
    Seconds(0.3f);
    EXPECT_GT(bike->steerAngle, 1.0f);
    VirtualInput::SetButtonUp("Steer Right");
    VirtualInput::SetButtonDown("Brake");
    Seconds(2.0f);
    VirtualInput::SetButtonUp("Brake");
    // The absolute value also rejects a bike that the brake has sent rolling backwards.
    EXPECT_LT(std::fabs(bike->speed), 0.2f);
    EXPECT_FALSE(bike->crashed);
}

// The dialogue and the stopped clock are set up by hand, so the case covers just what the OK
// button undoes.
TEST_F(RigSwitchTest, ReloadDialogueOkHidesItAndRunsTimeAgain) {
    Load(1);
    rig->ReLoadDialogue->SetActive(true);
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(EventSystem::Tap(rig->reLoadOKButton->gameObject()), "");
    EXPECT_FALSE(rig->ReLoadDialogue->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// 1 of 800 is 0.125%, which goes down to the even 0.12, while 3 of 800 is 0.375%, which goes up to
// 0.38. Negative values are not clamped, and a maximum of 0 gives 0% instead of a division.
TEST(PlayerControllerPercent, TwoDecimalsHalvesToEvenShortestForm) {
    struct Case {
        float value, maximum;
        const char* text;
    };
    for (Case c : {Case{200, 200, "100%"}, Case{175, 200, "87.5%"}, Case{700, 700, "100%"}, Case{0, 500, "0%"},
                   Case{1, 3, "33.33%"}, Case{2, 3, "66.67%"}, Case{1, 800, "0.12%"}, Case{3, 800, "0.38%"},
                   Case{-20, 200, "-10%"}, Case{5, 0, "0%"}}) {
        EXPECT_EQ(PlayerController::PercentText(c.value, c.maximum), c.text) << c.value << " of " << c.maximum;
    }
}

// A controller built in code: the start point is drawn from the list, so with one point
// every mission starts there; with none the rigs stay where they are.
class StartPointTest : public GameFixture {
protected:
    // The scope object lives until the return, so the player and the points are filled in before
    // it closes. Callers read the start point straight after Make, with no frame between. The
    // player begins at (50, 1, 50), far from every point, so a move cannot be missed.
    PlayerController* Make(int points) {
        Runtime::ActivationScope scope;
        player = GameObject::Create("Player");
        player->transform()->SetPosition({50, 1, 50});
        GameObject* go = GameObject::Create("PlayerController");
        auto* pc = go->AddComponent<PlayerController>();
        pc->fpsPlayer = player;
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Start" + std::to_string(i));
            p->transform()->SetPosition({static_cast<float>(i * 10), 1, -5});
            pc->playerPositions.emplace_back(p->transform());
        }
        return pc;
    }
    GameObject* player = nullptr;
};

TEST_F(StartPointTest, OneStartPointIsAlwaysTheStart) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Random::InitState(seed);
        PlayerController* pc = Make(1);
        EXPECT_EQ(pc->startPoint(), 0);
        EXPECT_LT(Vector3::Distance(player->transform()->position(), {0, 1, -5}), 1e-4f);
        // The old controller is destroyed and given a frame to go before the next round builds
        // another.
        Destroy(pc->gameObject());
        Frames(1);
    }
    std::set<int> drawn;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        Random::InitState(seed);
        PlayerController* pc = Make(3);
        drawn.insert(pc->startPoint());
        Destroy(pc->gameObject());
        Frames(1);
    }
    // The fixed seeds make the draw repeatable, and between them the twelve must reach every
    // index, first and last included.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    PlayerController* none = Make(0);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {50, 1, 50}), 1e-4f);
    // Without a motorbike for the character the switch is refused: still on foot, no dialogue.
    none->PlayerSwitch();
    EXPECT_TRUE(none->isShootingMode);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(Log::Contains("no motorbike to switch to"));
}

}  // namespace

namespace {

// The plain walker: the keyboard walks it, shift runs, and its feet follow the ground a
// little ahead (a raised slab from z = 5).
class PlayerControlTest : public GameFixture {};

TEST_F(PlayerControlTest, WalksRunsAndFollowsTheGroundAhead) {
    GameObject* floor = GameObject::Create("Floor");
    // The floor is 1 thick and centred at -0.5, so its top is at 0. The slab below is 0.3 thick
    // around 0.15, which puts its top at 0.3, and 15 long around z = 12.5, so it runs from 5 to
    // 20.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* slab = GameObject::Create("Slab");
    slab->transform()->SetPosition({0, 0.15f, 12.5f});
    slab->AddComponent<BoxCollider>()->SetSize({40, 0.3f, 15});
    GameObject* walker = GameObject::Create("Walker");
    auto* control = walker->AddComponent<PlayerControl>();
    Frames(1);
    EXPECT_FLOAT_EQ(control->walk, 10.0f) << "walk takes the speed at start";

    Input::SimulateKeyDown("w");
    float lastZ = 0.0f;
    bool climbedEarly = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        Vector3 at = walker->transform()->position();
        EXPECT_GE(at.z, lastZ);
        lastZ = at.z;
        // Looking 2 ahead, the ray meets the slab once the walker passes z = 3, so the feet must
        // be at 0.3 before the edge at 5. The checks leave 0.2 free on either side of 3: at 2.8
        // the ray reaches 4.8, still bare floor.
        if (at.z > 3.2f && at.z < 5.0f) climbedEarly = climbedEarly || std::fabs(at.y - 0.3f) < 1e-3f;
        if (at.z < 2.8f) EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(climbedEarly) << "the ray looks 2 ahead";
    EXPECT_NEAR(walker->transform()->position().y, 0.3f, 1e-3f);
    EXPECT_GT(lastZ, 6.0f);
    EXPECT_LT(lastZ, 10.0f);
    EXPECT_FLOAT_EQ(control->speed, 10.0f);
    Input::SimulateKeyDown("left shift");
    // W is still down here, so this is running out of a walk; letting go of shift must bring the
    // speed back to 10.
    Frames(2);
    EXPECT_FLOAT_EQ(control->speed, 15.0f) << "running while shift is held";
    Input::SimulateKeyUp("left shift");
    Input::SimulateKeyUp("w");
    Frames(2);
    EXPECT_FLOAT_EQ(control->speed, 10.0f);
}

}  // namespace
