/*
 * Checks which pose a civilian takes from its flags at start and how a hit on it fails the
 * mission. The fixture puts a HUD in the scene first, and Figure builds an animated body with a
 * ragdoll part and sets its flags before a frame runs. The tests then let frames pass and read the
 * outcome from the animator, the HUD's reason text, the commands the host recorded and the
 * registered LostPanel.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/WaypointFollower.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/mission/CiviliansController.h"
#include "game/mission/GameUIController.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {
class CiviliansTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The figures get no pointer to this HUD, yet their failure message is read from its
        // reason text, so both must exist before a hit.
        hud = GameObject::Create("HUD")->AddComponent<GameUIController>();
        hud->missionFailedReasonText = GameObject::Create("Reason")->AddComponent<Text>();
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The time scale is static and outlives the fixture, so a scale left behind would carry
        // over into the next test.
        Time::SetTimeScale(1.0f);
    }

    // The rows fill this by position, so the field order matters: {true, false, false, false,
    // true} is a hostage who sits.
    struct Flags {
        bool hostage, walk, run, chat, sit;
    };
    // A figure with the civilians' animator and a ragdoll part, its flags set before start.
    CiviliansController* Figure(Flags f) {
        GameObject* go = GameObject::Create("Civilian");
        go->layer = CiviliansController::kLayer;
        go->AddComponent<Animator>()->controller = "Civilians/Civilian";
        GameObject* torso = GameObject::Create("Torso");
        // The body hangs on a child, where the pose test looks for it with GetComponentInChildren.
        torso->transform()->SetParent(go->transform());
        torso->AddComponent<SphereCollider>();
        torso->AddComponent<Rigidbody>();
        auto* c = go->AddComponent<CiviliansController>();
        c->hostage = f.hostage;
        c->isWalkable = f.walk;
        c->isRunable = f.run;
        c->isChating = f.chat;
        c->isSit = f.sit;
        return c;
    }
    // Joins the flags that are on in the order of the list below, not the order they were set: Sit
    // and Hostage give "Sit Hostage", and none gives "-".
    static std::string Poses(const Animator& a) {
        std::string out;
        for (const char* p : {"Idle", "Walk", "Run", "Sit", "Chat", "Hostage"})
            if (a.GetBool(p)) out += out.empty() ? p : std::string(" ") + p;
        return out.empty() ? "-" : out;
    }
    static bool LostShown() {
        BasePanel* p = UIManager::FindRegistered("LostPanel");
        return p && p->gameObject()->activeInHierarchy();
    }

    GameUIController* hud = nullptr;
};
}  // namespace

// The first true movement flag wins (walk, run, chat, sit); the hostage pose comes on top.
TEST_F(CiviliansTest, StartPoseFollowsTheFirstTrueFlag) {
    struct Case {
        Flags flags;
        const char* poses;
        const char* state;  // where the animator settles
    } cases[] = {
        {{false, true, false, false, true}, "Walk", "Walk"},          // walk beats sit
        {{false, false, true, true, true}, "Run", "Run"},
        {{false, false, false, true, true}, "Chat", "Chat"},
        {{false, false, false, false, true}, "Sit", "Sit"},
        {{true, false, false, false, true}, "Sit Hostage", "HostageSit"},  // a sitting hostage
        {{true, false, false, false, false}, "Hostage", "Hostage"},
        {{false, false, false, false, false}, "-", "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poses);
        CiviliansController* figure = Figure(c.flags);
        // The flags are set at start, but the state needs these frames to settle through its
        // transitions.
        Frames(30);
        ASSERT_TRUE(figure->anim);
        EXPECT_EQ(Poses(*figure->anim), c.poses);
        EXPECT_TRUE(figure->anim->GetCurrentAnimatorStateInfo().IsName(c.state))
            << figure->anim->GetCurrentAnimatorStateInfo().name;
        EXPECT_TRUE(figure->GetComponentInChildren<Rigidbody>()->isKinematic()) << "posed by the animation";
        // All rows share one fixture, so each figure is removed, with a frame to carry that out,
        // before the next is built.
        Destroy(figure->gameObject());
        Frames(1);
    }
}

// Every hit is a death and a failure of its own: two shots schedule two lose flows. The
// figure's route ends with the first.
TEST_F(CiviliansTest, EveryHitFailsTheMissionAgain) {
    CiviliansController* figure = Figure({false, true, false, false, false});
    auto* route = figure->gameObject()->AddComponent<WaypointFollower>();
    route->points = {{0, 0, 0}, {0, 0, 10}};
    Frames(10);
    // No frame runs between the two hits, so the second lands before any delayed lose panel could
    // open.
    figure->ApplyDamage();
    figure->ApplyDamage();
    EXPECT_EQ(hud->missionFailedReasonText->text, "You hit the civilians");
    EXPECT_EQ(Count("TestADShowNative", "104"), 2) << "the lose flow ran twice";
    EXPECT_TRUE(route->isStopped());
    // The walk flag was on before the hit; death clears it at once, while the Dead state is
    // checked only after more frames.
    EXPECT_EQ(Poses(*figure->anim), "-");
    Frames(30);
    EXPECT_TRUE(figure->anim->GetCurrentAnimatorStateInfo().IsName("Dead"));
    // With the 30 above this makes 100 frames, about 1.67 s at 60 frames a second, just past the
    // 1.5 s delay.
    Frames(70);  // 1.5 s after the shots
    EXPECT_TRUE(LostShown());
}

// A figure without an animator or a route still fails the mission.
TEST_F(CiviliansTest, AFigureWithoutAnimatorOrRouteStillFails) {
    auto* bare = GameObject::Create("Bare")->AddComponent<CiviliansController>();
    Frames(1);
    bare->ApplyDamage();
    EXPECT_EQ(hud->missionFailedReasonText->text, "You hit the civilians");
}
