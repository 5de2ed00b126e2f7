// The clip player in the runtime's frame.
#include <any>

#include "AnimFixture.h"
#include "engine/anim/AnimSystem.h"
#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

class AnimationTest : public AnimTest {
protected:
    Animation* MakePlayer(GameObject* go = nullptr) {
        Runtime::ActivationScope scope;  // fields first, then OnEnable, as content does it
        if (!go) go = GameObject::Create("Gun");
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = false;
        return a;
    }
    static float X(GameObject* go) { return go->transform()->localPosition().x; }
};

// Weapons play a clip backwards from its end (putting a gun away) and must land exactly
// on the clip's first pose, whatever the frame length.
TEST_F(AnimationTest, PlayedBackwardsFromItsEndReachesItsStart) {
    for (float dt : {1.0f / 60.0f, 0.07f, 0.3f}) {
        Runtime::Reset();
        Animation* a = MakePlayer();
        a->AddClip(Slide("Lower", 2, 5));
        GameObject* go = a->gameObject();
        (*a)["Lower"].speed = -1;
        ASSERT_TRUE(a->Play("Lower"));
        Frames(1, dt);
        EXPECT_NEAR(X(go), 5 - 3 * dt, 1e-4f) << dt;  // started from the end
        EXPECT_TRUE(a->IsPlaying("Lower"));
        Seconds(1.5f, dt);
        EXPECT_FALSE(a->IsPlaying("Lower")) << dt;
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FLOAT_EQ(X(go), 2.0f) << dt;
        // Played forwards again it lands exactly on the end.
        (*a)["Lower"].speed = 1;
        a->Play("Lower");
        Seconds(1.5f, dt);
        EXPECT_FLOAT_EQ(X(go), 5.0f) << dt;
    }
}

TEST_F(AnimationTest, SpeedAndNormalizedTimeOfAState) {
    Animation* a = MakePlayer();
    a->clips = {"Weapons/Reload"};  // from content, reached by its short name
    AnimationState& s = (*a)["Reload"];
    EXPECT_FLOAT_EQ(s.length(), 1.2f);
    s.speed = 2;
    a->Play("Weapons/Reload");
    Seconds(0.3f);
    EXPECT_NEAR(s.normalizedTime(), 0.5f, 0.02f);
    EXPECT_TRUE(a->IsPlaying("Reload"));
    Seconds(0.4f);
    EXPECT_FALSE(a->IsPlaying("Reload"));
    // A typo is a log line and a detached state, never a crash.
    (*a)["Relaod"].speed = 3;
    EXPECT_FALSE(a->Play("Relaod"));
    EXPECT_EQ(LinesContaining("no clip 'Relaod'"), 1);
}

TEST_F(AnimationTest, CrossFadeBlendsAndEndsOnTheNewClip) {
    Animation* a = MakePlayer();
    GameObject* go = a->gameObject();
    a->AddClip(Slide("Hold0", 0, 0, 1, WrapMode::Loop));
    a->AddClip(Slide("Hold1", 1, 1, 1, WrapMode::Loop));
    // Fading in from nothing blends from the object's own pose.
    go->transform()->SetLocalPosition({4, 0, 0});
    a->CrossFade("Hold0", 0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(X(go), 2.0f, 0.08f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(X(go), 0.0f);
    a->CrossFade("Hold1", 0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(X(go), 0.5f, 0.02f);  // halfway through the fade, half of each
    EXPECT_TRUE(a->IsPlaying("Hold0"));
    EXPECT_TRUE(a->IsPlaying("Hold1"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(go), 1.0f);
    EXPECT_FALSE(a->IsPlaying("Hold0"));
    EXPECT_TRUE(a->IsPlaying("Hold1"));
    EXPECT_FLOAT_EQ((*a)["Hold1"].weight, 1.0f);
}

TEST_F(AnimationTest, AClipOnAChildPathMovesThatChild) {
    GameObject* root = GameObject::Create("Body");
    GameObject* arm = GameObject::Create("Arm");
    GameObject* hand = GameObject::Create("Hand");
    arm->transform()->SetParent(root->transform(), false);
    hand->transform()->SetParent(arm->transform(), false);
    arm->transform()->SetLocalPosition({0, 3, 0});
    Animation* a = MakePlayer(root);
    auto clip = Slide("Wave", 0, 1, 1, WrapMode::Once, "Arm/Hand");
    clip->Euler("Arm", 0, {0, 0, 0}).Euler("Arm", 1, {0, 90, 0});
    clip->Position("Arm/Missing", 0, {9, 9, 9});
    a->AddClip(clip);
    a->Play("Wave");
    Seconds(0.5f);
    EXPECT_NEAR(hand->transform()->localPosition().x, 0.5f, 0.02f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().y, 45.0f, 1.0f);
    EXPECT_EQ(arm->transform()->localPosition(), Vector3(0, 3, 0));  // only what the clip names moves
    EXPECT_EQ(root->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(LinesContaining("no child 'Arm/Missing'"), 1);
    // The animated child goes away mid-clip: the rest keeps playing.
    DestroyImmediate(hand);
    Seconds(0.25f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().y, 67.5f, 1.0f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesGameTimePlayers) {
    Animation* a = MakePlayer();
    a->AddClip(Slide("Bob", 0, 1, 1, WrapMode::Loop));
    Animation* menu = MakePlayer(GameObject::Create("Menu"));
    menu->unscaledTime = true;
    menu->AddClip(Slide("Pulse", 0, 1, 1, WrapMode::Loop));
    a->Play("Bob");
    menu->Play("Pulse");
    Seconds(0.25f);
    const float frozen = X(a->gameObject());
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(a->gameObject()), frozen);
    EXPECT_NEAR((*a)["Bob"].time, 0.25f, 1e-3f);
    EXPECT_NEAR((*menu)["Pulse"].time, 0.75f, 1e-3f);  // real time keeps going
    Time::SetTimeScale(1);
    Seconds(0.25f);
    EXPECT_NEAR(X(a->gameObject()), 0.5f, 0.02f);
}

struct EventCounter : Component {
    int ticks = 0;
    std::string argument;
    bool OnMessage(std::string_view message, const std::any& arg) override {
        if (message != "Tick") return false;
        ++ticks;
        if (auto* s = std::any_cast<std::string>(&arg)) argument = *s;
        return true;
    }
};

TEST_F(AnimationTest, EventsReachTheObjectOncePerPassAndAutoPlayStartsTheDefault) {
    GameObject* go = GameObject::Create("Gun");
    auto* counter = go->AddComponent<EventCounter>();
    auto clip = Slide("Spin", 0, 1, 1, WrapMode::Loop);
    clip->Event(0.5f, "Tick", "shell");
    AnimationClips::Add("Test/Spin", clip);
    Animation* a;
    {
        Runtime::ActivationScope scope;
        go->SetActive(false);
        a = go->AddComponent<Animation>();
        a->clips = {"Test/Spin"};
        a->clip = "Spin";
    }
    int seen = 0;
    a->onEvent = [&](const AnimationEvent&) { ++seen; };
    go->SetActive(true);  // playAutomatically
    EXPECT_TRUE(a->IsPlaying("Spin"));
    Seconds(2.2f);
    EXPECT_EQ(counter->ticks, 2);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(counter->argument, "shell");
    EXPECT_EQ(AnimSystem::Get().playerCount(), 1u);
    Destroy(go);
    Frames(1);
    EXPECT_EQ(AnimSystem::Get().playerCount(), 0u);
}

}  // namespace
}  // namespace eng
