// Player vitals: starting health by character, healing caps, pain sound thresholds, the
// read-out colours, death below 1, invulnerability, starvation, bullet time and the
// fade into the mission failure.
#include "PlayerFixture.h"

#include "engine/ui/Image.h"
#include "game/player/PainFade.h"
#include "game/scenes/LevelLoadFade.h"

using namespace eng;

namespace {

class VitalsTest : public PlayerTest {};

TEST_F(VitalsTest, StartingHealthByCharacterAndTheFirstHealCaps) {
    struct Case {
        int character;
        float health;
    };
    for (const Case& c : {Case{0, 200}, Case{1, 500}, Case{2, 700}, Case{5, 100}}) {
        SCOPED_TRACE(c.character);
        Runtime::Reset();
        // Must be set before MakePlayer, whose first frames give the player the starting health.
        Constants::selectedCharacter = c.character;
        MakePlayer();
        EXPECT_FLOAT_EQ(Health(), c.health);
    }
    Runtime::Reset();
    Constants::selectedCharacter = 1;
    MakePlayer();
    vitals->HealPlayer(1);
    EXPECT_FLOAT_EQ(Health(), 200.0f) << "above the cap, any heal sets the cap";
    // Below the cap, healing adds normally: 200 − 50 + 20 = 170.
    vitals->ApplyDamage(50);
    vitals->HealPlayer(20);
    EXPECT_FLOAT_EQ(Health(), 170.0f);
}

TEST_F(VitalsTest, PainSoundsReadoutColoursAndRounding) {
    // Either a hard hit or low health brings the big sound: 30 damage is small from 80 but big
    // from 69, and 31 is big even from 150.
    struct Case {
        float before, damage;
        int sound;  // 1 small, 2 big
    };
    for (const Case& c : {Case{80, 30, 1}, Case{69, 30, 2}, Case{150, 31, 2}}) {
        SCOPED_TRACE(c.before);
        Runtime::Reset();
        MakePlayer();
        vitals->painLittle = AudioClips::Load("Sounds/Pain");
        vitals->painBig = AudioClips::Load("Sounds/PainBig");
        vitals->hitPoints = c.before;
        vitals->ApplyDamage(c.damage);
        EXPECT_EQ(vitals->lastPainSound(), c.sound);
    }
    const Color normal{0.5f, 0.5f, 0.5f, 1};
    // The colour limits include their own value: 40 is still yellow, 40.5 already normal.
    EXPECT_EQ(FPSPlayer::HealthColor(25, normal), (Color{1, 0, 0, 1}));
    EXPECT_EQ(FPSPlayer::HealthColor(40, normal).g, 0.92f) << "yellow";
    EXPECT_EQ(FPSPlayer::HealthColor(40.5f, normal), normal);
    EXPECT_EQ(FPSPlayer::RoundedText(40.5f), "40") << "halves go to the even neighbour";
    EXPECT_EQ(FPSPlayer::RoundedText(41.5f), "42");
}

TEST_F(VitalsTest, DeathComesBelowOneAndHitsOnTheDeadChangeNothing) {
    MakePlayer();
    vitals->hitPoints = 1.5f;
    vitals->ApplyDamage(0.5f);
    EXPECT_FALSE(vitals->dead()) << "1 is still alive";
    vitals->ApplyDamage(0.5f);
    EXPECT_TRUE(vitals->dead());
    EXPECT_FLOAT_EQ(Health(), 0.5f);
    vitals->ApplyDamage(10);
    vitals->HealPlayer(50);
    EXPECT_FLOAT_EQ(Health(), 0.5f);
    // With showHpUnderZero off, a further hit on the dead player brings the remaining 0.5 down to
    // 0.
    vitals->showHpUnderZero = false;
    vitals->ApplyDamage(10);
    EXPECT_FLOAT_EQ(Health(), 0.0f);
}

TEST_F(VitalsTest, AnInvulnerablePlayerStillFlinches) {
    // Start is held back because it reads the overlay, which has to be assigned before the first
    // frame.
    MakePlayer({0, 0, 0}, true, false);
    GameObject* overlay = GameObject::Create("Pain");
    overlay->AddComponent<UIImage>()->color = Color{1, 0, 0, 0.4f};
    overlay->AddComponent<PainFade>();
    vitals->painFadeObj = overlay;
    vitals->painLittle = AudioClips::Load("Sounds/Pain");
    vitals->painBig = AudioClips::Load("Sounds/PainBig");
    Frames(2);  // start takes the overlay's colour and switches it off
    ASSERT_FALSE(overlay->activeSelf());
    vitals->invulnerable = true;
    Quaternion view = camera->transform()->localRotation();
    // No frame runs between the hit and the next four checks, so ApplyDamage itself must start the
    // flash, the sound and the kick while leaving the health alone.
    vitals->ApplyDamage(20);
    EXPECT_FLOAT_EQ(Health(), 500.0f);
    EXPECT_TRUE(overlay->activeSelf()) << "the pain flash";
    EXPECT_EQ(vitals->lastPainSound(), 1);
    EXPECT_GT(Quaternion::Angle(view, camera->transform()->localRotation()), 1.0f) << "the camera kick";
    Seconds(1.0f);
    EXPECT_FALSE(overlay->activeSelf()) << "the flash has faded";
}

TEST_F(VitalsTest, HungerAtItsCapStarvesByFiveEveryThreeSeconds) {
    Constants::selectedCharacter = 0;  // 200, at the cap: starving goes through healing
    MakePlayer();
    Seconds(4);  // past the first starvation interval
    vitals->usePlayerHunger = true;
    vitals->hungerPoints = 90;
    // 90 + 50 would be 140; the cap holds it at 100, the value at which starving begins.
    vitals->UpdateHunger(50);
    EXPECT_FLOAT_EQ(vitals->hungerPoints, 100.0f) << "overshoot is capped";
    Frames(1);
    EXPECT_FLOAT_EQ(Health(), 195.0f) << "starving starts as soon as the cap is reached";
    // The next loss is due 3 s after the first, so 2.9 s must show none and 0.2 s more must show
    // it.
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(Health(), 195.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Health(), 190.0f);
    // 100 − 30 = 70 is under the cap, and the 3.5 s that follow are longer than one starvation
    // interval.
    vitals->UpdateHunger(-30);
    Seconds(3.5f);
    EXPECT_FLOAT_EQ(Health(), 190.0f) << "fed: no more starving";
}

TEST_F(VitalsTest, ASecondBulletTimeDoesNotExtendTheFirst) {
    MakePlayer();
    double start = Time::time();
    vitals->ActivateBulletTime(1.0f);
    // Seconds counts frames, and slowed frames carry less game time, so the second call surely
    // lands within the first call's second.
    Seconds(0.5f);
    vitals->ActivateBulletTime(5.0f);
    while (vitals->bulletTimeActive && Time::time() - start < 10) Frames(1);
    EXPECT_NEAR(Time::time() - start, 1.0, 0.15) << "ends after the first call's game second";
    // The scale is still low when the active flag drops and is back at 1 after two more seconds of
    // frames: the end of bullet time starts the recovery, it does not complete it.
    EXPECT_LT(Time::timeScale(), 1.0f) << "time had slowed down";
    Seconds(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(VitalsTest, DeathFadesToBlackAndFailsTheMission) {
    MakePlayer({0, 0, 0}, true, false);
    GameObject* fade = GameObject::Create("Fade");
    auto* image = fade->AddComponent<UIImage>();
    auto* levelFade = fade->AddComponent<LevelLoadFade>();
    levelFade->LevelLoadFadeobj = fade;
    levelFade->fadeImage = image;
    vitals->levelLoadFadeObj = fade;
    Seconds(2.5f);  // the level's reveal from black runs first
    std::string reason;
    // The handler is static and captures the local string by reference, so it has to be cleared
    // before the test returns; a later call would write to a dead variable.
    LevelLoadFade::missionFailed = [&](const std::string& r) { reason = r; };
    // 600 exceeds the 500 starting points, so one hit kills.
    vitals->ApplyDamage(600);
    // The failure is reported between 1.1 s and 1.3 s after death, when the screen is already
    // nearly black.
    Seconds(1.1f);
    EXPECT_EQ(reason, "");
    EXPECT_GT(image->color.a, 0.8f);
    Seconds(0.2f);
    EXPECT_EQ(reason, "You Die.");
    LevelLoadFade::missionFailed = nullptr;
}

}  // namespace
