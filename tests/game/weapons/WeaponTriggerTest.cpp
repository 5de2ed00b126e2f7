// The weapon in hand: trigger and fire modes, the shot clock, magazine and one-by-one
// reloads behind the reload dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/weapons/WeaponFixture.h"

using namespace eng;

namespace {

class WeaponTriggerTest : public WeaponFixture {
protected:
    // Game times at which a cartridge left the magazine while fire was held for `seconds`
    // (released after `holdFrames` frames when given), with the audio clock running or not.
    std::vector<double> ShotTimes(float seconds, int holdFrames = -1, bool audioRunning = false) {
        std::vector<double> times;
        scheduled.clear();
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        Press("Fire");
        for (int i = 0; i < frames; ++i) {
            if (i == holdFrames) Release("Fire");
            if (audioRunning) PullAudio();
            const int before = weapon->bulletsLeft;
            Frames(1);
            for (int n = weapon->bulletsLeft; n < before; ++n) {
                times.push_back(Time::time());
                scheduled.push_back(weapon->lastFireTime());
            }
        }
        Release("Fire");
        Frames(1);
        return times;
    }
    std::vector<double> scheduled;  // the shot clock's time of each shot (its sound's start)
};

TEST_F(WeaponTriggerTest, SemiAutomaticFiresOncePerPress) {
    weapon->semiAuto = true;
    weapon->bulletsLeft = 30;
    EXPECT_EQ(ShotTimes(1.0f).size(), 1u);
    EXPECT_EQ(ShotTimes(1.0f).size(), 1u);  // the next shot needed the release
    EXPECT_EQ(weapon->bulletsLeft, 28);
}

TEST_F(WeaponTriggerTest, BurstOfThreeFromOnePress) {
    weapon->burstFire = true;
    weapon->burstShots = 3;
    weapon->fireRate = 0.1f;
    weapon->bulletsLeft = 30;
    std::vector<double> shots = ShotTimes(1.0f, 1);  // let go at once
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.1, 1.5 / 60.0) << i;
    EXPECT_EQ(ShotTimes(1.0f, 1).size(), 3u);  // the next press fires the next burst
}

TEST_F(WeaponTriggerTest, SprintEndsTheBurst) {
    weapon->burstFire = true;
    weapon->fireRate = 0.1f;
    weapon->bulletsLeft = 30;
    Press("Fire");
    Frames(1);
    Release("Fire");
    walker->sprintActive = true;  // the walker lowers the weapon
    walker->moving = true;
    Frames(1);
    EXPECT_FALSE(weapon->canShoot);
    EXPECT_EQ(weapon->burstShotsFired(), 0);
    EXPECT_EQ(weapon->bulletsLeft, 29);
}

// Automatic fire keeps its rate whichever clock times it: the audio clock while a device
// pulls audio, game time on a stalled clock (the headless device never pulls). A shot may
// start up to a frame early; its sound is placed on the even schedule.
TEST_F(WeaponTriggerTest, AutomaticFireKeepsItsRateOnEitherClock) {
    for (bool audioRunning : {false, true}) {
        SCOPED_TRACE(audioRunning ? "audio clock" : "stalled clock");
        weapon->fireRate = 0.1f;
        weapon->bulletsLeft = 30;
        if (audioRunning)
            for (int i = 0; i < 5; ++i) PullAudio(), Frames(1);
        std::vector<double> shots = ShotTimes(2.0f, -1, audioRunning);
        EXPECT_NEAR(static_cast<double>(shots.size()), 20.0, 1.0);
        for (size_t i = 1; i < scheduled.size(); ++i) {
            EXPECT_NEAR(scheduled[i] - scheduled[i - 1], 0.1, 1e-6) << i;
            // The clocks differ by a constant; each shot is within a frame of its place.
            EXPECT_NEAR((shots[i] - shots[0]) - (scheduled[i] - scheduled[0]), 0.0, 1.0 / 60.0 + 1e-6) << i;
        }
        EXPECT_EQ(weapon->audioDisabled(), !audioRunning);
        Seconds(0.5f);
    }
}

// A clock that stops mid-string (the device went away) hands over to game time at once,
// without a pause in the fire.
TEST_F(WeaponTriggerTest, AudioClockStallingMidStringKeepsFiring) {
    weapon->fireRate = 0.1f;
    weapon->bulletsLeft = 30;
    for (int i = 0; i < 5; ++i) PullAudio(), Frames(1);
    Press("Fire");
    for (int i = 0; i < 30; ++i) PullAudio(), Frames(1);
    EXPECT_FALSE(weapon->audioDisabled());
    const int afterAudio = weapon->bulletsLeft;
    Seconds(1.0f);  // no more audio pulled
    Release("Fire");
    EXPECT_TRUE(weapon->audioDisabled());
    EXPECT_GE(afterAudio - weapon->bulletsLeft, 6);  // the quarter second of grace, then game time
}

TEST_F(WeaponTriggerTest, FireModeCyclesWithClicks) {
    struct Case {
        bool burstAndAuto;
        std::vector<std::string> cycle;  // the mode after each press
    };
    const Case cases[] = {
        {true, {"burst", "auto", "semi", "burst"}},
        {false, {"auto", "semi", "auto"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burstAndAuto ? "burstAndAuto" : "semi and auto");
        weapon->fireModeSelectable = true;
        weapon->burstAndAuto = c.burstAndAuto;
        weapon->semiAuto = true;
        weapon->burstFire = false;
        for (const std::string& expected : c.cycle) {
            sources[1]->Stop();
            Tap("Fire Mode");
            Frames(1);
            std::string mode = weapon->semiAuto ? "semi" : weapon->burstFire ? "burst" : "auto";
            EXPECT_EQ(mode, expected);
            EXPECT_TRUE(sources[1]->isPlaying() && sources[1]->clip == clickClip.get()) << "click for " << expected;
            if (mode == "semi") {
                EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, 3.5f);
            }
        }
    }
}

TEST_F(WeaponTriggerTest, EmptyWeaponClicksOncePerPress) {
    weapon->bulletsLeft = 0;
    weapon->ammo = 0;
    Press("Fire");
    Frames(1);
    EXPECT_TRUE(sources[1]->isPlaying() && sources[1]->clip == clickClip.get());
    sources[1]->Stop();
    Seconds(0.5f);
    EXPECT_FALSE(sources[1]->isPlaying());  // held: no second click
    Release("Fire");
    Frames(1);
    Press("Fire");
    Frames(1);
    EXPECT_TRUE(sources[1]->isPlaying());
    Release("Fire");
}

// ---- reloads

TEST_F(WeaponTriggerTest, MagazineReloadTakesWhatTheReserveHas) {
    struct Case {
        int left, ammo;
        int expectLeft, expectAmmo;
    };
    const Case cases[] = {
        {10, 5, 15, 0},    // little reserve: all of it goes in
        {10, 100, 30, 80}, // enough: the magazine fills, the reserve loses exactly the missing 20
        {0, 30, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " in the magazine, " + std::to_string(c.ammo) + " in reserve");
        weapon->bulletsLeft = c.left;
        weapon->ammo = c.ammo;
        const int adverts = Count("ADShowNative", "108");
        Tap("Reload");
        ASSERT_TRUE(weapon->reloading);
        EXPECT_TRUE(dialogue->activeSelf());
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(Count("ADShowNative", "108"), adverts + 1);
        Seconds(3.0f);  // the game stands still behind the dialogue
        EXPECT_TRUE(weapon->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.left);
        ConfirmDialogue();
        Seconds(weapon->reloadTime - 0.1f);
        EXPECT_EQ(weapon->bulletsLeft, c.left);
        Seconds(0.2f);
        EXPECT_FALSE(weapon->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.expectLeft);
        EXPECT_EQ(weapon->ammo, c.expectAmmo);
    }
}

// Hiding the weapon (here: picking up an object) stops a magazine reload; past half its
// time the magazine goes in at once.
TEST_F(WeaponTriggerTest, HidingTheWeaponStopsAReload) {
    struct Case {
        float share;  // of reloadTime run before the weapon is hidden
        int expectLeft, expectAmmo;
    };
    for (const Case& c : {Case{0.3f, 10, 100}, Case{0.7f, 30, 80}}) {
        SCOPED_TRACE(c.share);
        weapon->bulletsLeft = 10;
        weapon->ammo = 100;
        Tap("Reload");
        ConfirmDialogue();
        Seconds(weapon->reloadTime * c.share);
        walker->holdingObject = true;
        Frames(2);
        EXPECT_FALSE(weapon->reloading);
        EXPECT_EQ(weapon->bulletsLeft, c.expectLeft);
        EXPECT_EQ(weapon->ammo, c.expectAmmo);
        walker->holdingObject = false;
        Seconds(weapon->reloadTime);
        EXPECT_EQ(weapon->bulletsLeft, c.expectLeft);  // nothing more went in
    }
}

TEST_F(WeaponTriggerTest, ReloadRefusedWhenNothingToDo) {
    struct Case {
        const char* name;
        int left, ammo;
    };
    const Case cases[] = {
        {"full magazine", 30, 100},
        {"no reserve", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->bulletsLeft = c.left;
        weapon->ammo = c.ammo;
        Tap("Reload");
        EXPECT_FALSE(weapon->reloading);
        EXPECT_FALSE(dialogue->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        Seconds(2.5f);
        EXPECT_EQ(weapon->bulletsLeft, c.left);
    }
}

class EarlyInTheLevel : public WeaponTriggerTest {
protected:
    float LevelAge() const override { return 0.5f; }
};

TEST_F(EarlyInTheLevel, ReloadRefusedWithinTwoSecondsOfTheStart) {
    weapon->bulletsLeft = 10;
    weapon->ammo = 100;
    Tap("Reload");
    EXPECT_FALSE(weapon->reloading);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(1.5f);  // now past 2 s: a press works
    Tap("Reload");
    EXPECT_TRUE(weapon->reloading);
}

// A shotgun loading one shell per step: 2 of 6 in the tube, 10 in reserve.
TEST_F(WeaponTriggerTest, OneByOneReloadStepsThroughFourShells) {
    weapon->bulletsPerClip = 6;
    weapon->bulletsToReload = 1;
    weapon->bulletsLeft = 2;
    weapon->ammo = 10;
    weapon->reloadTime = 0.5f;
    int dialogues = 0;
    auto confirmIfShown = [&] {
        if (!dialogue->activeSelf()) return;
        ++dialogues;
        ConfirmDialogue();
    };
    Tap("Reload");
    EXPECT_EQ(weapon->bulletsLeft, 3);  // the first shell goes in at once
    EXPECT_TRUE(sources[1]->clip == reloadClip.get());
    struct Step {
        float after;  // seconds after the previous step
        int left;
        bool last;
    };
    const Step steps[] = {{0.5f, 4, false}, {0.5f, 5, false}, {0.5f, 6, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.left);
        confirmIfShown();
        Seconds(s.after - 0.05f);
        EXPECT_EQ(weapon->bulletsLeft, s.left - 1);
        Seconds(0.1f);
        EXPECT_EQ(weapon->bulletsLeft, s.left);
        EXPECT_EQ(sources[1]->clip, s.last ? reloadLastClip.get() : reloadClip.get());
        EXPECT_EQ(weapon->reloading, !s.last);
    }
    EXPECT_EQ(weapon->ammo, 6);
    confirmIfShown();
    Seconds(0.6f);  // the closing pass finds the tube full
    confirmIfShown();
    Seconds(0.6f);
    EXPECT_EQ(dialogues + 1, 5);  // counted the first one by Tap: once per step and the closing pass
    EXPECT_EQ(weapon->bulletsReloaded(), 0);
    EXPECT_EQ(weapon->bulletsLeft, 6);
}

// Holding fire once two shells are in ends the reload when the current step is over (the
// next shell never goes in); the semi-automatic shotgun then fires on the next press.
TEST_F(WeaponTriggerTest, FireBreaksIntoAOneByOneReload) {
    weapon->bulletsPerClip = 6;
    weapon->bulletsToReload = 1;
    weapon->bulletsLeft = 0;
    weapon->ammo = 10;
    weapon->reloadTime = 0.5f;
    weapon->semiAuto = true;
    Frames(1);  // the empty tube starts the reload by itself; the first shell goes in at once
    ASSERT_TRUE(weapon->reloading);
    for (int i = 0; i < 2; ++i) {
        ConfirmDialogue();
        Seconds(0.5f);
    }
    ConfirmDialogue();
    ASSERT_EQ(weapon->bulletsLeft, 3);
    Press("Fire");
    Seconds(0.4f);  // the step is still under way: the press is refused
    EXPECT_TRUE(weapon->reloading);
    EXPECT_EQ(weapon->bulletsLeft, 3);
    Seconds(0.15f);
    EXPECT_FALSE(weapon->reloading);
    EXPECT_EQ(weapon->bulletsLeft, 3);
    EXPECT_EQ(weapon->bulletsReloaded(), 0);
    EXPECT_FALSE(dialogue->activeSelf());
    Release("Fire");
    Frames(1);
    Tap("Fire");
    EXPECT_EQ(weapon->bulletsLeft, 2);
    Seconds(1.0f);
    EXPECT_EQ(weapon->bulletsLeft, 2);
    EXPECT_FALSE(weapon->reloading);
}

// An automatic weapon held through the step fires as soon as the step is over.
TEST_F(WeaponTriggerTest, HeldAutomaticFireTakesOverAtTheStepsEnd) {
    weapon->bulletsPerClip = 6;
    weapon->bulletsToReload = 1;
    weapon->bulletsLeft = 2;
    weapon->ammo = 10;
    weapon->reloadTime = 0.5f;
    weapon->fireRate = 0.3f;
    Tap("Reload");
    ConfirmDialogue();
    Seconds(0.5f);
    ConfirmDialogue();
    ASSERT_EQ(weapon->bulletsLeft, 4);
    Press("Fire");
    Seconds(0.4f);
    EXPECT_EQ(weapon->bulletsLeft, 4);
    Seconds(0.15f);
    Release("Fire");
    EXPECT_FALSE(weapon->reloading);
    EXPECT_EQ(weapon->bulletsLeft, 3);
}

TEST_F(WeaponTriggerTest, MagazineReloadRefusesFire) {
    weapon->bulletsLeft = 10;
    weapon->ammo = 100;
    Tap("Reload");
    ConfirmDialogue();
    std::vector<double> shots = ShotTimes(0.5f);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(weapon->reloading);
}

}  // namespace
