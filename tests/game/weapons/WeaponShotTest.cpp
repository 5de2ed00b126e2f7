// What a shot does in the world: the rays and their spread, damage by the layer of what
// they hit, the shot through a water surface, and the impact effects it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/CiviliansController.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/GrenadeObject.h"
#include "game/props/MineExplosion.h"
#include "game/props/ObjectPool.h"
#include "game/weapons/WeaponEffects.h"
#include "tests/game/weapons/WeaponFixture.h"

using namespace eng;

namespace {

class WeaponShotTest : public WeaponFixture {
protected:
    enum Entry { Dust, Sparks, Blood, Splash, Mark, Grenade };

    void SetUp() override {
        WeaponFixture::SetUp();
        auto scene = Json::parse(R"({
            "name": "Effects", "components": [
              { "type": "ObjectPool", "objRegistry": [
                  { "prefab": "Effects/Dust", "poolSize": 8 },
                  { "prefab": "Effects/Sparks", "poolSize": 8 },
                  { "prefab": "Effects/BloodPuff", "poolSize": 8 },
                  { "prefab": "Effects/WaterSplash", "poolSize": 8 },
                  { "prefab": "Effects/BulletMark", "poolSize": 8 },
                  { "prefab": "Props/FragGrenade", "poolSize": 2, "ignorePlayerCollision": true } ] },
              { "type": "WeaponEffects", "dustPoolIndex": 0, "sparksPoolIndex": 1, "fleshPoolIndex": 2,
                "waterPoolIndex": 3, "bulletMarkPoolIndex": 4 } ] })");
        ASSERT_TRUE(InstantiateJson(scene, "effects.json"));
        weapon->InitializeWeapon();  // finds the effects
        weapon->semiAuto = true;
        weapon->bulletsLeft = 30;
    }

    static int Live(int entry) {
        int n = 0;
        for (const auto& h : ObjectPool::instance->objRegistry[size_t(entry)].pooledObjs) n += h && h->activeSelf();
        return n;
    }

    // A box standing in the line of fire, `distance` ahead of the camera.
    static GameObject* Target(const std::string& name, int layer, float distance, Vector3 size = {2, 2, 0.5f}) {
        auto* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition({0, 1.89f, distance});
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    // One shot, a fire interval after the last one.
    void Shoot() {
        Seconds(0.2f);
        Tap("Fire");
        Frames(1);
    }
};

TEST_F(WeaponShotTest, DamageGoesByTheLayerOfWhatWasHit) {
    struct Case {
        const char* name;
        int layer;
        bool hitMarker;
    };
    const Case cases[] = {
        {"crate on layer 0", 0, true},  {"crate on layer 1", 1, true},   {"barrel on layer 0", 0, true},
        {"mine on layer 0", 0, true},   {"apple tree on layer 0", 0, true}, {"barrel on layer 1", 1, false},
        {"crate on layer 5", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kind = std::string(c.name).substr(0, std::string(c.name).find(' '));
        GameObject* go = Target(c.name, c.layer, 5);
        float* hitPoints = nullptr;
        if (kind == "crate") hitPoints = &go->AddComponent<BreakableObject>()->hitPoints;
        if (kind == "barrel") hitPoints = &go->AddComponent<ExplosiveObject>()->hitPoints;
        if (kind == "mine") hitPoints = &go->AddComponent<MineExplosion>()->hitPoints;
        if (kind == "apple") hitPoints = &go->AddComponent<AppleFall>()->hitPoints;
        *hitPoints = 1000;
        Frames(1);
        vitals->hitTime = -10;
        Shoot();
        const bool damaged = *hitPoints < 1000;
        EXPECT_EQ(damaged, c.hitMarker);
        if (damaged) {
            EXPECT_FLOAT_EQ(*hitPoints, 990);
        }
        EXPECT_EQ(vitals->hitTime > 0, c.hitMarker);
        Destroy(go);
        Frames(1);
    }
}

// A tree that is also breakable takes the hit as both.
TEST_F(WeaponShotTest, AppleTreeAndCrateBothTakeTheHit) {
    GameObject* go = Target("Tree", 0, 5);
    auto* apple = go->AddComponent<AppleFall>();
    auto* crate = go->AddComponent<BreakableObject>();
    apple->hitPoints = crate->hitPoints = 1000;
    Frames(1);
    Shoot();
    EXPECT_FLOAT_EQ(apple->hitPoints, 990);
    EXPECT_FLOAT_EQ(crate->hitPoints, 990);
}

// A civilian's body part on layer 22: the controller on a parent takes the hit.
TEST_F(WeaponShotTest, CivilianBodyPartPassesTheHitUp) {
    auto* figure = GameObject::Create("Civilian");
    auto* anim = figure->AddComponent<Animator>();
    anim->SetController(AnimatorControllers::Load("Civilians/Civilian"));
    auto* civilian = figure->AddComponent<CiviliansController>();
    civilian->anim = anim;
    civilian->isWalkable = true;
    GameObject* part = Target("Chest", CiviliansController::kLayer, 5, {0.5f, 0.5f, 0.5f});
    part->transform()->SetParent(figure->transform(), true);
    Frames(2);
    ASSERT_TRUE(anim->GetBool("Walk"));
    Shoot();
    EXPECT_FALSE(anim->GetBool("Walk"));  // dead
}

TEST_F(WeaponShotTest, ShotContinuesBelowAWaterSurface) {
    GameObject* water = Target("Water", 18, 4, {4, 4, 0.2f});
    water->tag = "Water";
    water->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* crate = Target("Crate", 1, 8)->AddComponent<BreakableObject>();
    crate->hitPoints = 1000;
    Frames(1);
    Shoot();
    EXPECT_FLOAT_EQ(crate->hitPoints, 990);
    EXPECT_EQ(Live(Splash), 1);
    EXPECT_EQ(Live(Dust) + Live(Sparks) + Live(Mark), 0);  // nothing shows beyond the surface
}

// An NPC hit on its body collider or on a body part (layer 13): damage only while its AI
// is on. Eight pellets make eight damage calls but show three flesh effects.
TEST_F(WeaponShotTest, NpcTakesEveryPelletWhileItsAIIsOn) {
    struct Case {
        const char* name;
        bool part, aiOn;
        float hitPointsAfter;
    };
    const Case cases[] = {
        {"body, AI on", false, true, 920},
        {"body, AI off", false, false, 1000},
        {"head, AI on", true, true, 840},  // the head doubles the player's damage
        {"head, AI off", true, false, 1000},
    };
    weapon->projectileCount = 8;
    weapon->shotSpread = 0.01f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* npc = GameObject::Create("Soldier");
        npc->transform()->SetPosition({0, 1.89f, 4});
        auto* character = npc->AddComponent<CharacterDamage>();
        character->hitPoints = 1000;
        auto* ai = npc->AddComponent<AI>();
        GameObject* hitBox = npc;
        if (c.part) {
            hitBox = GameObject::Create("Head");
            hitBox->transform()->SetParent(npc->transform(), false);
            auto* part = hitBox->AddComponent<LocationDamage>();
            part->AIComponent = ai;
            part->damageMultiplier = 2;
        }
        hitBox->layer = 13;
        hitBox->tag = "Flesh";
        hitBox->AddComponent<BoxCollider>()->SetSize({1, 1, 0.5f});
        Frames(1);
        ai->SetEnabled(c.aiOn);
        for (auto& h : ObjectPool::instance->objRegistry[Blood].pooledObjs) h->SetActive(false);
        vitals->hitTime = -10;
        Shoot();
        EXPECT_FLOAT_EQ(character->hitPoints, c.hitPointsAfter);
        EXPECT_EQ(vitals->hitTime > 0, c.aiOn);
        EXPECT_EQ(weapon->hitCount(), 8);
        EXPECT_EQ(Live(Blood), 3);
        EXPECT_EQ(Live(Mark), 0);
        Destroy(npc);
        Frames(1);
    }
}

TEST_F(WeaponShotTest, HardSurfaceGetsDustSparksAndAMark) {
    Target("Wall", 5, 6);
    Frames(1);
    Shoot();
    EXPECT_EQ(Live(Dust), 1);
    EXPECT_EQ(Live(Sparks), 1);
    EXPECT_EQ(Live(Mark), 1);
}

TEST_F(WeaponShotTest, HitPushesALooseBody) {
    auto* pedestal = GameObject::Create("Pedestal");
    pedestal->transform()->SetPosition({0, 0.82f, 4});
    pedestal->AddComponent<BoxCollider>()->SetSize({1, 1.64f, 1});
    GameObject* box = Target("Box", 5, 4, {0.5f, 0.5f, 0.5f});  // resting on it, in the line of fire
    auto* rb = box->AddComponent<Rigidbody>();
    rb->SetMass(1);
    Frames(1);
    Shoot();
    Frames(2);
    EXPECT_GT(rb->velocity().z, 0.1f);
}

// The quick strike of a gun: a short sphere cast after the swing's delay, with the strike's
// own damage; the magazine is untouched.
TEST_F(WeaponShotTest, QuickMeleeStrikesWhatIsWithinReach) {
    weapon->offhandMeleeAttack = true;
    struct Case {
        float distance;
        float hitPointsAfter;
    };
    for (const Case& c : {Case{1.2f, 900}, Case{3.0f, 1000}}) {
        SCOPED_TRACE(c.distance);
        GameObject* box = Target("Crate", 1, c.distance, {1, 1, 0.5f});
        auto* crate = box->AddComponent<BreakableObject>();
        crate->hitPoints = 1000;
        Seconds(0.5f);
        Tap("Melee Attack");
        EXPECT_TRUE(weapon->meleeActive);
        EXPECT_FLOAT_EQ(crate->hitPoints, 1000);  // the swing comes first
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(crate->hitPoints, c.hitPointsAfter);
        Seconds(0.2f);
        EXPECT_FALSE(weapon->meleeActive);
        EXPECT_EQ(weapon->bulletsLeft, 30);
        Destroy(box);
        Frames(1);
    }
}

// A thrown grenade: drawn while fire is held, thrown once fire is let go and the release
// time has passed; holding it longer shortens its fuse.
TEST_F(WeaponShotTest, GrenadeIsDrawnThenThrownWithAShorterFuse) {
    weapon->fireOnRelease = true;
    weapon->semiAuto = false;
    weapon->doReload = false;
    weapon->ammo = 3;
    weapon->projectilePoolIndex = Grenade;
    weapon->projectileForce = 4;
    weapon->fuseTime = 2;
    weapon->useTracers = false;
    Press("Fire");
    Seconds(1.5f);
    EXPECT_TRUE(weapon->fireOnReleaseState);
    EXPECT_NEAR(weapon->fireHoldMult, 0.5f, 0.02f);
    Release("Fire");
    Seconds(0.3f);
    EXPECT_EQ(Live(Grenade), 0);  // the throw waits for the release time
    Seconds(0.4f);
    ASSERT_EQ(Live(Grenade), 1);
    EXPECT_EQ(weapon->ammo, 2);
    for (const auto& h : ObjectPool::instance->objRegistry[Grenade].pooledObjs) {
        if (h->activeSelf()) {
            EXPECT_NEAR(h->GetComponent<GrenadeObject>()->fuseTimeAmt, 1.2f, 0.05f);
        }
    }
    Seconds(0.5f);
    EXPECT_EQ(Live(Grenade), 1);  // one throw per draw
}

// The muzzle flash shows with each shot and fades; the muzzle light comes on at 8 and goes
// out after its delay.
TEST_F(WeaponShotTest, MuzzleFlashAndLightShowAndFade) {
    auto* flash = GameObject::Create("MuzzleFlash");
    flash->transform()->SetParent(gun->transform(), false);
    auto* flashRenderer = flash->AddComponent<MeshRenderer>();
    auto* lamp = GameObject::Create("MuzzleLight");
    lamp->transform()->SetParent(gun->transform(), false);
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    weapon->muzzleFlash = flash;
    weapon->muzzleLightObj = lamp;
    weapon->muzzleFlashColor = Color{1.0f, 0.8f, 0.4f, 1.0f};
    weapon->InitializeWeapon();  // selection finds the flash and the light
    Frames(1);
    Shoot();
    EXPECT_TRUE(flashRenderer->enabled());
    EXPECT_GE(flashRenderer->color.a, 0.3f);
    EXPECT_NEAR(flashRenderer->color.g, 0.8f, 1e-4);
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(light->intensity, 8.0f);
    Seconds(0.5f);
    EXPECT_FALSE(flashRenderer->enabled());
    EXPECT_FALSE(light->enabled());
}

// Spread of one ray: the factor a string of shots puts on it, and the stance and aiming.
class SpreadTest : public WeaponShotTest {
protected:
    // The multiple of shotSpread that SprayDirection used for its x offset.
    float MeasuredSpread() {
        Random::InitState(99);
        const float r1 = Random::value();
        Random::InitState(99);
        const Vector3 d = weapon->SprayDirection();
        return d.x / (weapon->shotSpread * (1.0f - 2.0f * r1));
    }
};

TEST_F(SpreadTest, StringOfShotsGrowsTheSpread) {
    weapon->shotSpread = 0.1f;
    weapon->useRecoilIncrease = true;
    weapon->shotsBeforeRecoil = 4;
    weapon->aimDirRecoilIncrease = 2.0f;
    weapon->fireRate = 0.05f;
    const float expected[] = {1.2f, 1.2f, 1.2f, 1.2f, 1.0f, std::pow(2.0f, 0.6f), std::pow(3.0f, 0.6f)};
    for (int shot = 0; shot < 7; ++shot) {
        EXPECT_NEAR(MeasuredSpread(), expected[shot], 1e-4) << "before shot " << shot + 1;
        Tap("Fire");
        Frames(3);
    }
    Seconds(0.5f);  // a pause ends the string
    EXPECT_NEAR(MeasuredSpread(), 1.2f, 1e-4);
    weapon->useRecoilIncrease = false;
    EXPECT_NEAR(MeasuredSpread(), 1.0f, 1e-4);
}

TEST_F(SpreadTest, StanceAndAimingNarrowTheSpread) {
    struct Case {
        const char* name;
        bool crouched, zoomed, selectableSemi;
        float factor;
    };
    const Case cases[] = {
        {"standing", false, false, false, 1.0f},
        {"crouched", true, false, false, 0.75f},
        {"aiming", false, true, false, 1.0f / 3.0f},
        {"crouched and aiming", true, true, false, 0.25f},
        {"semi of a selectable weapon", false, false, true, 0.5f},
        {"aiming semi of a selectable weapon", false, true, true, 0.2f},
    };
    weapon->shotSpread = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walker->crouched = c.crouched;
        vitals->zoomed = c.zoomed;
        weapon->fireModeSelectable = c.selectableSemi;
        weapon->semiAuto = c.selectableSemi;
        EXPECT_NEAR(MeasuredSpread(), c.factor, 1e-4);
    }
}

}  // namespace
