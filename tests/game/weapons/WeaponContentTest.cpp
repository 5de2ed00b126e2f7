/*
 * Checks the weapon setup as it ships, together with two parts of the display that depend on it.
 * The first test loads the real city block and player rig and compares the inventory's slots with
 * the shop's list in weapons.json, so reordering either one alone fails here. The other two build
 * small scenes of their own for the ammunition text and the crosshair's colour, changing an input
 * and running frames until the display follows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Content.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/player/AmmoText.h"
#include "game/player/CameraControl.h"
#include "game/state/Constants.h"
#include "game/weapons/CrosshairTint.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

class WeaponContentTest : public GameFixture {};

// The menus hand over a shop index; the inventory takes the weapon at that index + 2.
TEST_F(WeaponContentTest, TheRigCarriesTheShopsWeaponsInTheShopsOrder) {
    // Has to be set before the rig runs its first frames, when the inventory takes up the choice;
    // index 3 becomes slot 5.
    Constants::selectedWeapon = 3;
    ASSERT_TRUE(Instantiate(Resources::Load("World/CityBlock")));
    ASSERT_TRUE(Instantiate(Resources::Load("Player/PlayerRig")));
    Frames(2);
    EXPECT_EQ(TemplateProblems(), "");
    CameraControl* cam = CameraControl::Main();
    ASSERT_TRUE(cam && cam->weaponObj);
    auto* inv = cam->weaponObj->GetComponent<PlayerWeapons>();
    ASSERT_TRUE(inv);
    auto shop = Resources::LoadJson("weapons.json");
    ASSERT_TRUE(shop);
    for (const auto& item : (*shop)["weapons"]) {
        // Slots 0 and 1 lie outside the shop's list, so an entry with id 3 is expected in slot 5,
        // under its key as the object's name.
        int index = item["id"].get<int>() + 2;
        ASSERT_LT(index, inv->weaponCount());
        EXPECT_EQ(inv->weaponOrder[index]->name, item["key"].get<std::string>());
    }
    // Stops the test at a slot without a weapon, because the checks below use the results of
    // Weapon() without testing them for null.
    for (int i = 0; i < inv->weaponCount(); ++i) ASSERT_TRUE(inv->Weapon(i)) << i;
    EXPECT_TRUE(inv->Weapon(0)->unarmed);
    EXPECT_TRUE(inv->Weapon(5)->haveWeapon);  // shop weapon 3, chosen in the menus
    EXPECT_EQ(inv->weaponOrder[5]->name, "Rifle");
    EXPECT_TRUE(inv->Weapon(5)->burstAndAuto);
    EXPECT_EQ(inv->currentWeapon, 0);
    // The grenade slot points at the frag grenades.
    ASSERT_GE(inv->grenadeWeapon, 0);
    EXPECT_EQ(inv->weaponOrder[inv->grenadeWeapon]->name, "FragGrenade");
}

TEST_F(WeaponContentTest, TheAmmunitionReadOutShowsMagazineAndReserve) {
    struct Case {
        int magazine, reserve;
        bool showMags;
        const char* text;
    };
    const Case cases[] = {{30, 120, true, "30 / 120"}, {0, 0, true, "0 / 0"}, {7, 3, false, "3"}};
    // One string is reused for all cases, so Format has to replace its content: after "30 / 120",
    // anything left over would show in the shorter "0 / 0". With showMags off, the magazine's 7 is
    // left out and only the reserve of 3 is shown.
    std::string out;
    for (const Case& c : cases) {
        AmmoText::Format(c.magazine, c.reserve, c.showMags, out);
        EXPECT_EQ(out, c.text);
    }
    // The text follows the counts the weapon writes.
    auto* obj = GameObject::Create("Ammo");
    auto* text = obj->AddComponent<Text>();
    auto* readOut = obj->AddComponent<AmmoText>();
    readOut->ammoGui = 12;
    readOut->ammoGui2 = 48;
    Frames(1);
    EXPECT_EQ(text->text, "12 / 48");
    // Only the magazine changes here, so a read-out that refreshed on a change of reserve alone
    // would still show 12.
    readOut->ammoGui = 11;
    Frames(1);
    EXPECT_EQ(text->text, "11 / 48");
}

TEST_F(WeaponContentTest, TheCrosshairTurnsRedOverABody) {
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraControl>();
    auto* cross = GameObject::Create("Crosshair");
    auto* centre = cross->AddComponent<UIImage>();
    centre->color = Color{1, 1, 1, 0.9f};
    auto* tint = cross->AddComponent<CrosshairTint>();
    auto* body = GameObject::Create("Body");
    body->tag = "Flesh";
    // Straight ahead of the camera, which stays at the origin with its default rotation.
    body->transform()->SetPosition({0, 0, 10});
    body->AddComponent<BoxCollider>();
    Frames(3);
    EXPECT_TRUE(tint->onFlesh());
    EXPECT_EQ(centre->color.g, 0.0f);
    EXPECT_FLOAT_EQ(centre->color.a, 0.9f);  // each image keeps its alpha
    // Only the tag changes and the collider stays in place, so the tint has to depend on what is
    // hit, not just on hitting something.
    body->tag = "Untagged";
    Frames(2);
    EXPECT_FALSE(tint->onFlesh());
    EXPECT_EQ(centre->color.g, 1.0f);
}

}  // namespace
