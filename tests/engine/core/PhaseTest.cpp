// Frame phases are opt-in, can be switched at run time, and their lists survive changes
// made while they are walked; ComponentList underneath them.
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/ComponentList.h"

using namespace eng;

namespace {
// Separate from the list of the same name in the lifecycle tests, since both sit in unnamed
// namespaces.
std::vector<std::string> g_calls;

// Declares no phase in its constructor, so a test picks the phases through Declare and changes
// them later through Switch.
class PhaseProbe : public Component {
public:
    std::string label = "p";
    void Declare(Phase p) { SetPhases(p); }
    void Switch(Phase p, bool on) { SetPhaseEnabled(p, on); }
    int updates = 0;

protected:
    void Start() override { g_calls.push_back(label + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(label + ".FixedUpdate"); }
    void Update() override {
        ++updates;
        g_calls.push_back(label + ".Update");
    }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
};

// Runs an action on its first Update (the walk it acts in is the one being tested).
class Actor : public Component {
public:
    Actor() { SetPhases(Phase::Update); }
    std::function<void()> action;

protected:
    void Update() override {
        // The action is moved out before it is called, so it runs once, and it stays alive for the
        // whole call even if it changes the member or deletes this component.
        if (action) std::exchange(action, nullptr)();
    }
};

// Label and phases are set after AddComponent. That is early enough, because Start and the phase
// calls come with a later step of the frame and Awake is not recorded.
PhaseProbe* Probe(const std::string& label, Phase phases) {
    auto* p = GameObject::Create(label)->AddComponent<PhaseProbe>();
    p->label = label;
    p->Declare(phases);
    return p;
}
}  // namespace

// Start belongs to no phase: the case with Phase::None still gets it, and nothing else.
TEST_F(CoreTest, ComponentsAreCalledOnlyInThePhasesTheyDeclare) {
    struct Case {
        Phase phases;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {Phase::None, {"p.Start"}},
        {Phase::Update, {"p.Start", "p.Update"}},
        {Phase::FixedUpdate | Phase::LateUpdate, {"p.Start", "p.FixedUpdate", "p.LateUpdate"}},
        {Phase::FixedUpdate | Phase::Update | Phase::LateUpdate, {"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}},
    };
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    for (const Case& c : cases) {
        // Clears away the probe of the case before, which would otherwise add its own calls to
        // this one.
        Runtime::Reset();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        g_calls.clear();
        Probe("p", c.phases);
        Frames(1);
        EXPECT_EQ(g_calls, c.calls) << "phases " << int(c.phases);
    }
}

TEST_F(CoreTest, SwitchingAPhaseAtRunTimeJoinsAndLeavesItsList) {
    // With a fixed step of a whole second, these few short frames reach no FixedUpdate.
    Time::SetFixedDeltaTime(1.0f);
    auto* sleeper = Probe("s", Phase::Update);
    Frames(2);
    EXPECT_EQ(sleeper->updates, 2);
    sleeper->Switch(Phase::Update, false);
    // The count stays at 2 through three frames, then reaches 3 in the single frame after the
    // phase is switched on again. Missed frames are not made up.
    Frames(3);
    EXPECT_EQ(sleeper->updates, 2) << "a sleeping component leaves the frame";
    sleeper->Switch(Phase::Update, true);
    sleeper->Switch(Phase::Update, true);  // twice is once
    Frames(1);
    EXPECT_EQ(sleeper->updates, 3);

    // Inside a walk: one that leaves is not called later in the same walk, one that joins
    // is called from the next walk.
    auto* leaver = Probe("l", Phase::Update);
    auto* joiner = Probe("j", Phase::None);
    Frames(1);
    // This is 1 after the leaver's first frame. The frame in which the actor starts makes it 2 and
    // the frame of the switch makes it 3, hence the + 2 below.
    const int leaverBefore = leaver->updates;
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    Frames(1);  // the actor starts
    // Set only after the actor has had a frame, so the switch happens in the next walk, where the
    // actor is already an established member.
    actor->action = [&] {
        leaver->Switch(Phase::Update, false);
        joiner->Switch(Phase::Update, true);
    };
    const int joinerBefore = joiner->updates;
    Frames(1);
    // The actor joined after the leaver, so the leaver had its Update before the switch.
    EXPECT_EQ(leaver->updates, leaverBefore + 2);
    EXPECT_EQ(joiner->updates, joinerBefore);
    Frames(1);
    EXPECT_EQ(leaver->updates, leaverBefore + 2);
    EXPECT_EQ(joiner->updates, joinerBefore + 1);
}

TEST_F(CoreTest, PhaseWalkSurvivesObjectsMadeAndDeletedInIt) {
    Time::SetFixedDeltaTime(1.0f);
    // Made before the victims, so its Update comes ahead of theirs and the deletions hit members
    // the walk has not reached.
    auto* actor = GameObject::Create("a")->AddComponent<Actor>();
    std::vector<PhaseProbe*> victims;
    for (int i = 0; i < 5; ++i) victims.push_back(Probe("v" + std::to_string(i), Phase::Update));
    Frames(1);
    g_calls.clear();
    PhaseProbe* made = nullptr;
    actor->action = [&] {
        // Deleted at once, before their turn in this walk; the last one is moved around.
        DestroyImmediate(victims[1]->gameObject());
        DestroyImmediate(victims[4]->gameObject());
        made = Probe("m", Phase::Update);
    };
    Frames(1);
    // The two deleted probes are not called, the three others are called once each, and the new
    // one waits for the next walk.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"v0.Update", "v2.Update", "v3.Update"}));
    g_calls.clear();
    Frames(1);
    // Which calls are made matters here, not their order, so the list is sorted before it is
    // compared.
    std::sort(g_calls.begin(), g_calls.end());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"m.Start", "m.Update", "v0.Update", "v2.Update", "v3.Update"}));
    EXPECT_NE(made, nullptr);
}

// A std::set receives the same changes as the list and serves as the expected answer. The fixed
// seed makes a failing run repeatable.
TEST(ComponentListTest, MatchesASetUnderRandomChangesInsideAndOutsideWalks) {
    Runtime::Reset();
    std::vector<std::unique_ptr<Component>> pool;
    for (int i = 0; i < 64; ++i) pool.push_back(std::make_unique<Component>());
    ComponentList<Component> list;
    std::set<Component*> model;
    std::mt19937 rng(7);
    std::set<Component*> removed;  // during the current walk
    auto change = [&] {
        Component* c = pool[rng() % pool.size()].get();
        if (rng() % 2) {
            // Both sides must agree on the result as well: adding a present member or removing an
            // absent one returns false.
            EXPECT_EQ(list.Add(c), model.insert(c).second);
        } else {
            EXPECT_EQ(list.Remove(c), model.erase(c) == 1);
            // Noted even if the component was not in the list. That only frees it from the check
            // that it must have been visited.
            removed.insert(c);
        }
    };
    for (int round = 0; round < 400; ++round) {
        for (int k = 0; k < 5; ++k) change();
        // Taken after the five outside changes, so it holds exactly the members present when the
        // walk begins. A visit to anything else means a newcomer was let in too early.
        std::set<Component*> before = model, visited;
        removed.clear();
        list.ForEach([&](Component* c) {
            EXPECT_TRUE(visited.insert(c).second) << "visited twice";
            if (rng() % 4 == 0) change();
            // The inner walk ends while the outer one is still under way. Closing holes at that
            // point could make the outer walk skip a member or visit one twice.
            if (rng() % 8 == 0) list.ForEach([](Component*) {});  // nested walk
        });
        for (Component* c : visited) EXPECT_TRUE(before.count(c)) << "a member that joined during the walk was visited";
        for (Component* c : before) {
            // A member removed during the walk may or may not have had its turn, so only those
            // never removed are required.
            if (!removed.count(c)) EXPECT_TRUE(visited.count(c)) << "a member present throughout was skipped";
        }
        ASSERT_EQ(list.size(), model.size());
        std::set<Component*> listed(list.begin(), list.end());
        EXPECT_EQ(listed, model);
        // Counts the real entries between begin and end, which a size kept as a separate number
        // would not reveal.
        EXPECT_EQ(size_t(std::distance(list.begin(), list.end())), model.size()) << "holes left after the walk";
        for (auto& c : pool) EXPECT_EQ(list.Contains(c.get()), model.count(c.get()) == 1);
    }
}
