// The state machine player in the runtime's frame.
#include "AnimFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {

// Steps a state machine player through time and checks the state it reports, the position of its
// object and the lines it logs. A typical test gets a player from MakeAnimator, sets parameters or
// calls Play, advances the runtime with Frames or Seconds, then reads the outcome through Current
// and X. Parameters are set before the step that should react to them, because transitions are
// taken while time advances. Controllers come either from content by name or from code through
// SetController. The broken-controller test stands apart: it only parses text and needs no
// runtime.
class AnimatorTest : public AnimTest {
protected:
    // The scope ends when the function returns, so the controller name is already in place when
    // the component is enabled and looks for it.
    Animator* MakeAnimator(const std::string& controllerName, const char* objectName = "Gun") {
        Runtime::ActivationScope scope;
        auto* a = GameObject::Create(objectName)->AddComponent<Animator>();
        a->controller = controllerName;
        return a;
    }
    static std::string Current(const Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }
    static float X(const Animator* a) { return a->gameObject()->transform()->localPosition().x; }
};

// The shipped gun controller: a trigger fires, an int sends it to reload from any state.
TEST_F(AnimatorTest, IntAndTriggerParametersDriveTransitionsAndTriggersAreConsumed) {
    Animator* a = MakeAnimator("Weapons/Gun");
    Frames(1);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->GetInteger("Ammo"), 1);  // the file's default

    // One frame is enough to start the transition. During the blend Fire is still the next state,
    // and it becomes the current one only once the blend is over.
    a->SetTrigger("Fire");
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetNextAnimatorStateInfo().name, "Fire");
    // A trigger is read back through GetBool, which tells whether it is still pending.
    EXPECT_FALSE(a->GetBool("Fire"));  // consumed by the transition that used it
    Seconds(0.1f);
    EXPECT_EQ(Current(a), "Fire");
    // 0.9 of 0.25 s is 0.225 s, so 0.4 s leaves time for the blend back to Idle as well.
    Seconds(0.4f);  // exit time 0.9 of 0.25 s: back to Idle, and no second shot
    EXPECT_EQ(Current(a), "Idle");
    // A trigger that had stayed set would have time here to start Fire again.
    Seconds(0.3f);
    EXPECT_EQ(Current(a), "Idle");

    // With no ammo the trigger is not used, so it stays set; Any State goes to Reload.
    a->SetInteger("Ammo", 0);
    // No frame runs between the two calls, so the next step sees the trigger and the empty ammo
    // count together.
    a->SetTrigger("Fire");
    Seconds(0.2f);
    EXPECT_EQ(Current(a), "Reload");
    EXPECT_TRUE(a->GetBool("Fire"));
    // The trigger is still pending, and with Ammo back at 7 it would fire as soon as Idle returns
    // and spoil the last check.
    a->ResetTrigger("Fire");
    a->SetInteger("Ammo", 7);
    a->SetFloat("ReloadSpeed", 2);  // the state's speed parameter: 1.2 s take 0.6 s
    // Reload has run for at most 0.2 s so far. The next 0.8 s count as 1.6 s of clip at speed 2,
    // which is past its 1.2 s. At speed 1 it would reach only about 1.0 s and still be in Reload.
    Seconds(0.5f);
    EXPECT_EQ(Current(a), "Reload");
    Seconds(0.3f);
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeTransitionsWaitForTheirPoint) {
    auto c = std::make_shared<AnimatorController>("Test");
    c->AddParameter("Go", AnimatorParameterType::Bool);
    c->AddState("Once", Slide("Once", 0, 1, 1));
    c->AddState("Loop", Slide("Loop", 0, 1, 1, WrapMode::Loop));  // loops, from its clip
    c->AddState("End");
    // A duration of 0 switches states without a blend, so Current changes at the exit point
    // itself.
    c->AddTransition("Once", "Loop").AtExitTime(0.5f).duration = 0;
    // Exit time and condition must both hold before this transition is taken.
    c->AddTransition("Loop", "End").AtExitTime(0.9f).When("Go", ConditionMode::If).duration = 0;
    Animator* a = MakeAnimator("");
    a->SetController(c);

    Seconds(0.4f);
    EXPECT_EQ(Current(a), "Once");
    Seconds(0.2f);
    EXPECT_EQ(Current(a), "Loop");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().loop);

    // Loop started about 0.1 s ago. The condition holds from 0.2 of its second pass, but
    // the transition waits for 0.9 of that pass.
    Seconds(1.1f);
    a->SetBool("Go", true);
    // The first pass went by 0.9 while Go was still false, so the next chance is at 1.9. This step
    // only reaches 1.2 + 0.5 = 1.7.
    Seconds(0.5f);
    EXPECT_EQ(Current(a), "Loop");
    // Normalized time of a looping state counts whole passes: 1.7 is one full pass plus 0.7 of the
    // second.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.7f, 0.05f);
    // 1.7 + 0.25 = 1.95, just past the exit point at 1.9.
    Seconds(0.25f);
    EXPECT_EQ(Current(a), "End");
}

// Game code waits on "normalizedTime > 0.65" of a state (a reload's magazine moment).
TEST_F(AnimatorTest, NormalizedTimePassesAFractionOfTheStateLength) {
    for (float animatorSpeed : {1.0f, 2.0f}) {
        Runtime::Reset();
        Animator* a = MakeAnimator("Weapons/Gun");
        a->speed = animatorSpeed;
        a->Play("Reload");
        // Play takes effect at once, so the state's length can be read before any frame has run.
        const float length = a->GetCurrentAnimatorStateInfo().length;
        EXPECT_FLOAT_EQ(length, 1.2f);
        float elapsed = 0;
        const float dt = 1.0f / 60.0f;
        // The 5 s limit keeps a state that never gets there from hanging the test.
        while (!(a->GetCurrentAnimatorStateInfo().IsName("Reload") &&
                 a->GetCurrentAnimatorStateInfo().normalizedTime > 0.65f) && elapsed < 5) {
            Frames(1, dt);
            elapsed += dt;
        }
        // 0.65 of 1.2 s is 0.78 s at speed 1 and 0.39 s at speed 2. The loop notices the crossing
        // only at a frame's end, hence one frame of tolerance.
        EXPECT_NEAR(elapsed, 0.65f * length / animatorSpeed, dt + 1e-4f) << animatorSpeed;
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Base Layer.Reload"));
    }
    // A state that does not loop runs its normalized time on past 1 and holds its pose.
    Animator* a = MakeAnimator("Weapons/Gun");
    a->Play("Fire");
    Seconds(0.2f);  // Fire's own exit to Idle needs 0.9; Play jumped in, time keeps counting
    // The last argument is the normalized start time. It is checked before another frame runs, so
    // no exit transition can step in first.
    a->Play("Fire", 0, 1.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.5f);
}

TEST_F(AnimatorTest, TransitionCrossFadesAndEndsOnTheNewState) {
    auto c = std::make_shared<AnimatorController>("Fade");
    c->AddParameter("Step", AnimatorParameterType::Int);
    // A holds x at 0 and B holds it at 1, so the object's x reads directly as B's share of the
    // blend.
    c->AddState("A", Slide("A", 0, 0, 1, WrapMode::Loop));
    c->AddState("B", Slide("B", 1, 1, 1, WrapMode::Loop));
    c->AddTransition("A", "B").When("Step", ConditionMode::Equals, 1).duration = 0.5f;
    Animator* a = MakeAnimator("");
    a->SetController(c);
    Frames(1);
    a->SetInteger("Step", 2);
    Frames(2);
    EXPECT_EQ(Current(a), "A");
    EXPECT_FALSE(a->IsInTransition());
    a->SetInteger("Step", 1);
    // This frame starts the transition. A further 0.25 s of its 0.5 s is about halfway, and the
    // 0.04 tolerance leaves room for the extra frame.
    Frames(1);
    Seconds(0.25f);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_NEAR(X(a), 0.5f, 0.04f);
    Seconds(0.3f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(Current(a), "B");
    EXPECT_FLOAT_EQ(X(a), 1.0f);
}

TEST_F(AnimatorTest, MissingNamesAreLoggedOnceAndTimeScaleZeroFreezes) {
    Animator* a = MakeAnimator("Weapons/Gun");
    // Ten rounds use each wrong name again and again, yet one line per name is expected, even for
    // 'Amo', which is both written and read.
    for (int i = 0; i < 10; ++i) {
        a->SetInteger("Amo", 3);
        a->SetTrigger("Fier");
        EXPECT_EQ(a->GetInteger("Amo"), 0);
        a->SetFloat("Ammo", 1.0f);  // the wrong type
        Frames(1);
    }
    EXPECT_EQ(LinesContaining("no parameter 'Amo'"), 1);
    EXPECT_EQ(LinesContaining("no parameter 'Fier'"), 1);
    EXPECT_EQ(LinesContaining("'Ammo' is a int"), 1);
    EXPECT_EQ(a->GetInteger("Ammo"), 1);

    a->Play("Reload");
    Seconds(0.3f);
    const float n = a->GetCurrentAnimatorStateInfo().normalizedTime;
    const Vector3 pose = a->gameObject()->transform()->localPosition();
    // If time leaked through, the second below would carry Reload from 0.3 s past its 1.2 s end,
    // so both snapshots would differ.
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, n);
    EXPECT_EQ(a->gameObject()->transform()->localPosition(), pose);

    Animator* none = MakeAnimator("Weapons/NoSuchController", "Other");
    Frames(3);
    none->SetBool("X", true);
    EXPECT_EQ(LinesContaining("'Weapons/NoSuchController' not loaded"), 1);
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaults) {
    Animator* a = MakeAnimator("Weapons/Gun");
    a->SetInteger("Ammo", 0);
    Seconds(0.2f);
    EXPECT_EQ(Current(a), "Reload");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // No frame has run since the object was switched back on, so the restart happens during
    // activation itself.
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(a->GetInteger("Ammo"), 1);
    a->keepStateOnDisable = true;
    a->Play("Reload");
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Current(a), "Reload");
}

TEST(AnimatorControllerFileTest, BrokenControllersReportTheField) {
    // The field text follows the file name in the message. It is the path to the bad entry, in
    // some cases with the start of the explanation.
    struct Case { const char* json; const char* field; };
    const Case cases[] = {
        {R"({"parameters": [{"name": "N", "type": "string"}], "states": [{"name": "A"}]})", "parameters[0].type"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
         "transitions[0].to: no state 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Q"}]}]})",
         "transitions[0].conditions[0].parameter: no parameter 'Q'"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N"}]}]})",
         "transitions[0].conditions[0].mode: missing"},
        {R"({"parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "F", "mode": "equals", "value": 1}]}]})",
         "transitions[0].conditions[0]: this test does not apply to the float parameter 'F'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any State", "to": "A"}]})",
         "transitions[0]: needs a condition or an exit time"},
        {R"({"states": []})", "states: a controller needs at least one state"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "states[0].speed: expected a number"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(AnimatorControllers::Parse(k.json, "T", "ctrl.json", error), nullptr) << k.json;
        EXPECT_NE(error.find(std::string("ctrl.json: ") + k.field), std::string::npos) << "got: " << error;
    }
}

TEST_F(AnimatorTest, PlayersComeFromPrefabFields) {
    // Registration comes first, so that the type names in the JSON can be resolved to components.
    RegisterAnimTypes();
    GameObject* go = InstantiateJson(Json::parse(R"({"name": "Gun", "children": [{"name": "Model"}], "components": [
        {"type": "Animator", "controller": "Weapons/Gun", "speed": 2},
        {"type": "Animation", "clips": ["Camera/Bob"], "clip": "Bob"}]})"),
                                     "test prefab");
    ASSERT_NE(go, nullptr);
    auto* animator = go->GetComponent<Animator>();
    auto* animation = go->GetComponent<Animation>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);
    EXPECT_EQ(Current(animator), "Idle");
    EXPECT_TRUE(animation->IsPlaying("Bob"));  // played automatically
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

}  // namespace
}  // namespace eng
