/*
 * Runs the player's weapon inventory through switching, cycling, dropping, quick throws and
 * pickups, in a scene built by code. MakeInventory sets up the player, the holder under the camera
 * and one object per slot; a test then presses named controls or calls the inventory directly,
 * lets time pass, and reads back the slot in hand, the ownership and the ammunition. Tests that
 * press controls call Settle first, because switching works differently in the level's first two
 * seconds. Tests that loop over cases tear the scene down and set it up again for each one, and
 * empty `weapons` themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/input/VirtualInput.h"
#include "game/Game.h"
#include "game/mission/GameUIController.h"
#include "game/state/Constants.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponPickup.h"
#include "tests/game/player/PlayerFixture.h"

using namespace eng;

namespace {

// The player with a weapon holder under the camera and a row of plain weapons: 0 empty
// hands, 1 the backup, then guns, optionally a grenade last. `owned` marks the weapons the
// scene gives; the holder starts on the first frame.
class InventoryTest : public PlayerTest {
protected:
    void SetUp() override {
        AudioSystem::Install(true);
        PlayerTest::SetUp();
        RegisterGame(GameHost::None);  // dropped weapons are clones, which need the types
        // Beyond every fixture's weapons: only the tests about the menus' choice make one.
        Constants::selectedWeapon = 50;
        // A tenth of a second of sound: 4800 samples at 48000 per second in one channel. A test
        // that counts voices after a switch has to read the count before that time runs out.
        switchSound_ = std::make_unique<AudioClip>("Test/Switch", std::vector<float>(4800, 0.5f), 1, 48000);
    }
    // The menu's choice is static and outlives the scene, so it goes back to 0 here; otherwise the
    // 50 from SetUp would reach whichever test runs next in the process.
    void TearDown() override {
        PlayerTest::TearDown();
        Constants::selectedWeapon = 0;
    }

    // Builds the scene with one slot per entry of `owned`, plus an owned grenade slot at the end
    // when `withGrenade` is set; `grenades` is that slot's reserve and `first` becomes
    // firstWeapon. Call it once per SetUp: it appends to `weapons`, so after a rebuild without a
    // clear, index i would still be a weapon of the old scene.
    void MakeInventory(std::vector<bool> owned, bool withGrenade = false, int grenades = 3, int first = 0) {
        MakePlayer({0, 0, 0}, true, false);
        ui = GameObject::Create("GameUIController")->AddComponent<GameUIController>();
        gunButton = GameObject::Create("WeaponButton");
        ui->gunChangeButton = gunButton;
        holder = GameObject::Create("Weapon Holder");
        holder->transform()->SetParent(camera->transform(), false);
        camera->GetComponent<CameraControl>()->weaponObj = holder;
        holder->AddComponent<AudioSource>();
        holder->AddComponent<AudioSource>();
        inv = holder->AddComponent<PlayerWeapons>();
        inv->changesnd = switchSound_.get();
        inv->firstWeapon = first;
        if (withGrenade) owned.push_back(true);
        for (size_t i = 0; i < owned.size(); ++i) {
            GameObject* obj = GameObject::Create("W" + std::to_string(i));
            obj->transform()->SetParent(holder->transform(), false);
            auto* w = obj->AddComponent<WeaponBehavior>();
            for (int s = 0; s < 3; ++s) obj->AddComponent<AudioSource>()->playOnAwake = false;
            // Only what the scene gives; the inventory may add to it when it starts, as it does
            // for the weapon chosen in the menus.
            w->haveWeapon = owned[i];
            if (i == 0) {
                w->unarmed = true;
                w->droppable = false;
                w->addsToTotalWeaps = false;
            }
            // Each slot starts with the same counts, so later sums can be read off: a pickup of 5
            // takes the reserve from 40 to 45. A grenade slot gets its own reserve further down
            // but keeps these 10 in bulletsLeft.
            w->bulletsLeft = 10;
            w->ammo = 40;
            inv->weaponOrder.emplace_back(obj);
            weapons.push_back(w);
        }
        if (withGrenade) {
            WeaponBehavior* g = weapons.back();
            g->fireOnRelease = true;
            g->doReload = false;
            // Keeps the grenade out of next and previous cycling, and the line below keeps it out
            // of totalWeapons, so adding one changes neither result for the guns.
            g->cycleSelect = false;
            g->addsToTotalWeaps = false;
            g->ammo = grenades;
            inv->grenadeOrder.emplace_back(g->gameObject());
        }
        // The inventory's start code runs in these frames, so the order lists, firstWeapon and
        // ownership have to be complete before them. What a test changes afterwards is seen only
        // by later updates and calls.
        Frames(2);
    }

    // Past the level's first two seconds, when the controls switch weapons.
    void Settle() { Seconds(2.2f); }

    // Presses a named control for one frame, then lets the switch finish.
    void Press(const char* name, float after = 1.0f) {
        // The default second afterwards is well over the 0.2 s a weapon takes to go down, so
        // currentWeapon has settled when this returns.
        Tap(name);
        Seconds(after);
    }

    // Which weapon objects are switched on, in slot order, so that one comparison shows both that
    // the right one is up and that no other was left on.
    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (WeaponBehavior* w : weapons) out.push_back(w->gameObject()->activeSelf());
        return out;
    }

    // The largest scale the weapon button reaches over one pulse.
    float ButtonPeak() {
        // Starting from 0 means a button that never pulses gives its resting scale of 1, which is
        // what the tests compare with while a weapon is held.
        float peak = 0.0f;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            peak = std::max(peak, gunButton->transform()->localScale().x);
        }
        return peak;
    }

    // Counts active voices in the whole mixer, not just the holder's, so a test using it must keep
    // other sounds out of the scene.
    static int Voices() { return AudioSystem::Get().mixer().activeVoiceCount(); }

    GameUIController* ui = nullptr;
    GameObject* gunButton = nullptr;
    GameObject* holder = nullptr;
    PlayerWeapons* inv = nullptr;
    // Slot i is weapons[i]. The scene's objects own these components, so the pointers are dead
    // once TearDown has run.
    std::vector<WeaponBehavior*> weapons;
    // The holder keeps only a raw pointer to the clip, so the fixture owns it for as long as the
    // scene may play it.
    std::unique_ptr<AudioClip> switchSound_;
};

// Menu choice 3 lands in slot 3 + 2 = 5, which the scene did not give. It becomes owned but is not
// taken in hand, since firstWeapon decides that.
TEST_F(InventoryTest, TheMenusChoiceIsOwnedAndTheMissionStartsWithTheFirstWeapon) {
    Constants::selectedWeapon = 3;
    MakeInventory({false, true, false, false, false, false, false});
    EXPECT_TRUE(weapons[5]->haveWeapon);
    for (int i : {2, 3, 4, 6}) EXPECT_FALSE(weapons[i]->haveWeapon) << i;
    // firstWeapon 0: empty hands, the only weapon object switched on.
    EXPECT_EQ(inv->currentWeapon, 0);
    EXPECT_EQ((std::vector<bool>{true, false, false, false, false, false, false}), Active());
    for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i]->weaponNumber, static_cast<int>(i));
    // The backup neither drops nor counts; the menu's weapon counts.
    EXPECT_FALSE(weapons[1]->droppable);
    EXPECT_FALSE(weapons[1]->addsToTotalWeaps);
    EXPECT_EQ(inv->totalWeapons, 1);
    // Empty hands fill slot 0 with a real weapon object, yet the inventory reports no current
    // weapon for them.
    EXPECT_EQ(inv->CurrentWeapon(), nullptr);
}

TEST_F(InventoryTest, TheFirstWeaponIsInHandAtStartOnlyWhenOwned) {
    for (bool owned : {true, false}) {
        // The framework has already run SetUp once, so each case first takes that scene down and
        // builds a new one. The calls stay paired, as the framework's own TearDown closes the last
        // case.
        TearDown();
        SetUp();
        MakeInventory({false, true, false, owned}, false, 0, /*first=*/3);
        EXPECT_EQ(inv->currentWeapon, owned ? 3 : 0);
        EXPECT_EQ(weapons[3]->gameObject()->activeSelf(), owned);
        // The next TearDown destroys these components, and the next MakeInventory has to start
        // again at index 0.
        weapons.clear();
    }
}

TEST_F(InventoryTest, CyclingWrapsOverTheOwnedCyclableWeapons) {
    struct Case {
        std::vector<bool> owned;
        int from;
        const char* control;
        int expected;
    };
    // The search skips slots that are not owned and wraps at both ends. In the fourth case the
    // step up from 3 passes 4 and then 0, neither of them owned, and stops at 1.
    const Case cases[] = {
        {{false, true, true, false, true}, 4, "Select Next Weapon", 1},      // last owned wraps to the first
        {{false, true, true, false, true}, 1, "Select Previous Weapon", 4},  // and back down
        {{true, true, false, false, true}, 4, "Select Next Weapon", 0},      // an owned empty-hands slot takes part
        {{false, true, false, true, false}, 3, "Select Next Weapon", 1},
        {{false, false, true, false, false}, 2, "Select Next Weapon", 2},    // nothing else owned: stays
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        MakeInventory(c.owned);
        Settle();
        // Goes straight to the starting slot, so that a fault in cycling cannot spoil the setup;
        // the assertion below confirms the start before the control is pressed.
        inv->SelectWeapon(c.from);
        Seconds(1.0f);
        ASSERT_EQ(inv->currentWeapon, c.from);
        Press(c.control);
        EXPECT_EQ(inv->currentWeapon, c.expected) << "from " << c.from << " with " << c.control;
        weapons.clear();
    }
}

// Goes from unarmed to armed and back. The scale is checked at exactly 1 right after the switch as
// well as over the pulse, so a button frozen halfway through its growth would fail too.
TEST_F(InventoryTest, EmptyHandsPulseTheWeaponButtonAndAWeaponStopsIt) {
    MakeInventory({false, true, true});
    Settle();
    // Unarmed since the start: the button grows and shrinks.
    EXPECT_GT(ButtonPeak(), 1.1f);
    Press("Select Weapon 2");
    ASSERT_EQ(inv->currentWeapon, 2);
    EXPECT_FLOAT_EQ(gunButton->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(ButtonPeak(), 1.0f);
    Press("Holster Weapon");
    EXPECT_EQ(inv->currentWeapon, 0);
    EXPECT_GT(ButtonPeak(), 1.1f);
}

// The time limits count from the start of the level, so the waits add up: two frames after the
// build, then a little over 1.2 s, then about 2.7 s. Adding a wait earlier in the test could push
// a step into the wrong stage.
TEST_F(InventoryTest, TheLevelsFirstSecondsSwitchSilentlyAndAtOnce) {
    MakeInventory({false, true, true, true});
    // Within the first second: no sound, the weapon up in the same frame.
    inv->SelectWeapon(2);
    EXPECT_EQ(inv->currentWeapon, 2);
    EXPECT_TRUE(weapons[2]->gameObject()->activeSelf());
    EXPECT_EQ(Voices(), 0);
    // Between one and two seconds: the sound plays, still no wait.
    Seconds(1.2f);
    inv->SelectWeapon(3);
    EXPECT_EQ(inv->currentWeapon, 3);
    EXPECT_EQ(Voices(), 1);
    // Later: the old weapon goes down for 0.2 s first.
    Seconds(1.5f);
    inv->SelectWeapon(1);
    EXPECT_EQ(inv->currentWeapon, 3);
    EXPECT_TRUE(inv->switching);
    // The two waits stand on either side of the 0.2 s: after 0.1 s the old weapon is still
    // current, after 0.25 s the new one is.
    Seconds(0.1f);
    EXPECT_EQ(inv->currentWeapon, 3);
    Seconds(0.15f);
    EXPECT_EQ(inv->currentWeapon, 1);
    EXPECT_EQ((std::vector<bool>{false, true, false, false}), Active());
}

// The waits of half a second matter even where nothing should happen: a switch takes 0.2 s to
// show, so checking at once would pass even if it had been accepted.
TEST_F(InventoryTest, SelectingIsRefusedForWeaponsNotOwnedOrWhileAGrenadeIsDrawn) {
    MakeInventory({false, true, false});
    Settle();
    inv->SelectWeapon(2);
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 0);
    inv->SelectWeapon(7);  // no such weapon
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 0);
    // Set by hand in place of a drawn grenade. Slot 1 is refused while it is set and accepted once
    // it is cleared, so the flag alone makes the difference.
    inv->pullGrenadeState = true;
    inv->SelectWeapon(1);
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 0);
    inv->pullGrenadeState = false;
    inv->SelectWeapon(1);
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 1);
}

// Slot 2 is the only weapon that counts, so dropping it takes totalWeapons to 0 whether or not the
// backup is owned. What comes up next is then slot 1 if owned, or else the empty hands in slot 0.
TEST_F(InventoryTest, DroppingTheLastCountedWeaponFallsBackToTheBackup) {
    struct Case {
        bool backupOwned;
        int expected;
    };
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        TearDown();
        SetUp();
        MakeInventory({false, c.backupOwned, true});
        GameObject* drop = GameObject::Create("W2 Drop");
        drop->AddComponent<Rigidbody>();
        drop->AddComponent<BoxCollider>();
        drop->AddComponent<WeaponPickup>()->weaponNumber = 2;
        // The original stays switched off as a template; the drop puts a clone of it into the
        // world.
        drop->SetActive(false);
        weapons[2]->weaponDropObj = drop;
        Settle();
        Press("Select Weapon 2");
        ASSERT_EQ(inv->currentWeapon, 2);
        Press("Drop Weapon");
        EXPECT_FALSE(weapons[2]->haveWeapon);
        EXPECT_EQ(inv->totalWeapons, 0);
        EXPECT_EQ(inv->currentWeapon, c.expected) << "backup owned " << c.backupOwned;
        // The weapon lies in front of the player as a pickup.
        int lying = 0;
        // Adds one for each pickup other than the template, so the result is the number of clones.
        for (WeaponPickup* p : FindObjectsOfType<WeaponPickup>()) lying += p->gameObject() != drop;
        EXPECT_EQ(lying, 1);
        weapons.clear();
    }
}

// With slots 1, 2 and 4 owned, dropping 2 passes over 3, which is not owned, and brings up 4. The
// backup in slot 1 is left aside as long as a counted weapon remains.
TEST_F(InventoryTest, DroppingWithWeaponsLeftBringsUpTheNextOneButNeverTheBackup) {
    MakeInventory({false, true, true, false, true});
    Settle();
    Press("Select Weapon 2");
    Press("Drop Weapon", 2.0f);
    EXPECT_FALSE(weapons[2]->haveWeapon);
    EXPECT_EQ(inv->currentWeapon, 4);
}

// Slot 0 is made undroppable by the fixture, while slot 1 is created like a gun and loses its
// droppable flag when the inventory starts.
TEST_F(InventoryTest, TheBackupAndEmptyHandsCannotBeDropped) {
    MakeInventory({false, true, true});
    Settle();
    Press("Select Weapon 1");
    Press("Drop Weapon");
    EXPECT_TRUE(weapons[1]->haveWeapon);
    EXPECT_EQ(inv->currentWeapon, 1);
    Press("Holster Weapon");
    Press("Drop Weapon");
    EXPECT_EQ(inv->currentWeapon, 0);
}

// Slot 2 is still owned after the drop, so the later check really tests that death stops the next
// weapon from coming up; with nothing left to take, it would pass by itself.
TEST_F(InventoryTest, DyingDropsTheWeaponInHandAndLeavesThePlayerUnarmed) {
    MakeInventory({false, true, true, true});
    Settle();
    Press("Select Weapon 3");
    ASSERT_EQ(inv->currentWeapon, 3);
    vitals->ApplyDamage(10000.0f);
    Seconds(0.5f);
    EXPECT_FALSE(weapons[3]->haveWeapon);
    EXPECT_EQ(inv->currentWeapon, 0);
    // Weapons remain, but a dead player does not take the next one up.
    Seconds(2.0f);
    EXPECT_EQ(inv->currentWeapon, 0);
    EXPECT_TRUE(weapons[2]->haveWeapon);
}

// The grenade slot is owned and has 10 in bulletsLeft in both cases, so the reserve alone decides
// whether the throw starts.
TEST_F(InventoryTest, AQuickThrowNeedsAGrenade) {
    for (int grenades : {0, 2}) {
        TearDown();
        SetUp();
        MakeInventory({false, true, true}, /*withGrenade=*/true, grenades);
        const int grenade = 3;
        EXPECT_EQ(inv->grenadeWeapon, grenade);
        Settle();
        Press("Select Weapon 2");
        // The button counts as held until SetButtonUp, so the grenade stays drawn during the wait;
        // a tap would release it at once.
        VirtualInput::SetButtonDown("Throw Grenade");
        Seconds(0.5f);
        if (grenades == 0) {
            EXPECT_EQ(inv->currentWeapon, 2);
            EXPECT_FALSE(inv->pullGrenadeState);
            EXPECT_FALSE(inv->offhandThrowActive);
        } else {
            EXPECT_EQ(inv->currentWeapon, grenade);
            EXPECT_TRUE(inv->offhandThrowActive);
        }
        VirtualInput::SetButtonUp("Throw Grenade");
        Frames(1);
        // The next-grenade control finds no type to show without grenades.
        Press("Select Next Grenade", 0.2f);
        // The expected value reads offhandThrowActive as it stands now: even with two grenades,
        // nothing is displayed while the quick throw is still under way.
        EXPECT_EQ(inv->displayingGrenade, grenades > 0 && !inv->offhandThrowActive);
        weapons.clear();
    }
}

// The two state flags are set by hand where the grenade would report its throw. The inventory then
// has to go back to slot 2 by itself and clear both the throw's flag and the report, ready for the
// next throw.
TEST_F(InventoryTest, AReleasedQuickThrowReturnsToTheWeaponItInterrupted) {
    MakeInventory({false, true, true}, true, 2);
    Settle();
    Press("Select Weapon 2");
    VirtualInput::SetButtonDown("Throw Grenade");
    Seconds(0.5f);
    ASSERT_EQ(inv->currentWeapon, 3);
    // The grenade reports its release.
    inv->pullGrenadeState = false;
    inv->grenadeThrownState = true;
    VirtualInput::SetButtonUp("Throw Grenade");
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 2);
    EXPECT_FALSE(inv->offhandThrowActive);
    EXPECT_FALSE(inv->grenadeThrownState);
}

TEST_F(InventoryTest, AnEmptyThrowableDoesNotKeepThePlayerFromSwitchingAway) {
    MakeInventory({false, true, true}, true, 1);
    Settle();
    weapons[3]->cycleSelect = true;
    inv->SelectWeapon(3);
    Seconds(1.0f);
    ASSERT_EQ(inv->currentWeapon, 3);
    // Only the reserve is emptied. The frames that follow let the player's hideWeapon flag come
    // on, and the switch away has to work while it is still set.
    weapons[3]->ammo = 0;  // thrown the last one
    Frames(2);
    EXPECT_TRUE(walker->hideWeapon);
    // Between frames, as a pickup or a routine calls it, the empty grenade still hides itself.
    inv->SelectWeapon(2);
    Seconds(0.5f);
    EXPECT_EQ(inv->currentWeapon, 2);
}

// Slots 2 and 3 start out not owned, so this covers giving the weapon as well as raising its
// reserve from 40 to its own maximum.
TEST_F(InventoryTest, GiveAllWeaponsAndAmmoFillsEveryReserve) {
    MakeInventory({false, true, false, false});
    for (WeaponBehavior* w : weapons) w->maxAmmo = 77;
    inv->GiveAllWeaponsAndAmmo();
    for (WeaponBehavior* w : weapons) {
        EXPECT_TRUE(w->haveWeapon);
        EXPECT_EQ(w->ammo, 77);
    }
    EXPECT_EQ(inv->totalWeapons, 2);  // the backup and empty hands do not count
}

// The reserve goes from 40 to 45 with the gun's 5 rounds; the box's 30 would make 75, but the
// limit stops it at 50. A weapon gained this way is also taken in hand.
TEST_F(InventoryTest, PickupsGiveTheWeaponAndAmmunitionUpToTheLimit) {
    MakeInventory({false, true, false});
    Settle();
    weapons[2]->maxAmmo = 50;
    auto* gun = GameObject::Create("Gun Pickup")->AddComponent<WeaponPickup>();
    gun->weaponNumber = 2;
    gun->ammoAmount = 5;
    gun->gameObject()->SendMessage("PickUpItem", player);
    Seconds(0.5f);
    EXPECT_TRUE(weapons[2]->haveWeapon);
    EXPECT_EQ(weapons[2]->ammo, 45);
    EXPECT_EQ(inv->currentWeapon, 2);
    EXPECT_EQ(inv->totalWeapons, 1);

    auto* box = GameObject::Create("Ammo")->AddComponent<AmmoPickup>();
    box->weaponNumber = 2;
    box->ammoAmount = 30;
    box->gameObject()->SendMessage("PickUpItem", player);
    Frames(1);
    EXPECT_EQ(weapons[2]->ammo, 50);
    // A full reserve leaves the next box lying.
    auto* second = GameObject::Create("Ammo 2")->AddComponent<AmmoPickup>();
    second->weaponNumber = 2;
    // Fetched before the message, because a pickup that is used up goes away and `second` could
    // then no longer be asked for its object.
    GameObject* secondObj = second->gameObject();
    secondObj->SendMessage("PickUpItem", player);
    Frames(1);
    EXPECT_FALSE(secondObj->IsDestroying());
    // One left means that the first box was used up and the second was not.
    EXPECT_EQ(FindObjectsOfType<AmmoPickup>().size(), 1u);
}

// The backup does not count, so slot 2 alone fills the limit of 1. Taking slot 3 has to give up
// slot 2 rather than add to it, which leaves totalWeapons at 1.
TEST_F(InventoryTest, AtTheCarryLimitAPickupSwapsForTheWeaponInHand) {
    MakeInventory({false, true, true, false});
    inv->maxWeapons = 1;
    Settle();
    Press("Select Weapon 2");
    auto* gun = GameObject::Create("Gun Pickup")->AddComponent<WeaponPickup>();
    gun->weaponNumber = 3;
    gun->gameObject()->SendMessage("PickUpItem", player);
    Seconds(1.0f);
    EXPECT_FALSE(weapons[2]->haveWeapon);
    EXPECT_TRUE(weapons[3]->haveWeapon);
    EXPECT_EQ(inv->currentWeapon, 3);
    EXPECT_EQ(inv->totalWeapons, 1);
}

}  // namespace
