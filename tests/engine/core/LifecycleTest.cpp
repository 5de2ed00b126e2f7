/*
 * Drives objects, components and systems through whole frames and compares the calls they make
 * with the expected order. Recorder and NamedSystem write into one shared list, g_calls, while
 * other components and systems keep counters or flags of their own. Creating, activating and
 * destroying happen between frames or inside an Update, and Frames then steps the runtime so that
 * deferred work such as Start and Destroy can take place. Later tests cover handles, messages,
 * finders and the object list after many deletions.
 */
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CoreFixture.h"

using namespace eng;

namespace {
// Shared by the tests here and not emptied by the fixture, so a test that compares it clears it
// first, and again before each stretch it wants to see alone.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // A component gets frame calls only for the phases it asks for. Awake, Start and the enable
    // and destroy calls need no phase.
    Recorder() { SetPhases(Phase::FixedUpdate | Phase::Update | Phase::LateUpdate); }
    std::string tagName = "r";
    void Awake() override { g_calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tagName + ".OnEnable"); }
    void Start() override { g_calls.push_back(tagName + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tagName + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(tagName + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tagName + ".OnDestroy"); }
};

// The name is set in the constructor because AddComponent on an active object calls Awake before
// it returns. A name set by the caller afterwards would come too late for "late.Awake".
class LateRecorder : public Recorder {
public:
    LateRecorder() { tagName = "late"; }
};

class Spawner : public Component {
public:
    Spawner() { SetPhases(Phase::Update); }
    void Update() override {
        // Without this flag every frame would add another child, and the second frame of the test
        // would show more than the first child's calls.
        if (spawned) return;
        spawned = true;
        GameObject::Create("child")->AddComponent<LateRecorder>();
        g_calls.push_back("spawned");
    }
    bool spawned = false;
};
}  // namespace

TEST_F(CoreTest, LifecycleRunsInDocumentedOrderAcrossFrames) {
    g_calls.clear();
    // The fixed step equals the frame length used by Frames, so one frame holds one FixedUpdate.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    // Destroy only marks the object here. The next frame still makes its three phase calls, and
    // OnDisable and OnDestroy follow after LateUpdate.
    Destroy(go);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}))
        << "an object destroyed between frames still runs that frame, then goes at its end";
}

TEST_F(CoreTest, StartRunsOnceBeforeFirstUpdateAndOnlyWhileActive) {
    g_calls.clear();
    Time::SetFixedDeltaTime(1.0f);  // no fixed steps in these frames
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // Awake is put off until the object first becomes active, so the two frames below record
    // nothing.
    auto* r = go->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(g_calls.empty()) << "an inactive object neither wakes nor starts";
    go->SetActive(true);
    Frames(1);
    // Switching off and on between frames gives OnDisable and OnEnable at once, but no second
    // Awake or Start: the component has already had both.
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                 "r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    // Disabling the component, with its object still active, also calls OnDisable, and the frame
    // after it brings no Update or LateUpdate.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(CoreTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    g_calls.clear();
    Time::SetFixedDeltaTime(1.0f);
    GameObject::Create("s")->AddComponent<Spawner>();
    Frames(1);
    // The child wakes inside AddComponent, before "spawned" is written. It gets neither Start nor
    // LateUpdate in this frame, although LateUpdate comes after the Update that made it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "spawned"}));
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(CoreTest, ActivationScopeDefersAwakeUntilFieldsAreSet) {
    g_calls.clear();
    {
        // While the scope lives, Awake and OnEnable are held back, so fields and parents can be
        // set first. They run when it closes, each object's pair together and the parent before
        // the child. Without the scope the log would read "r.Awake", since tagName is changed only
        // after AddComponent returns.
        Runtime::ActivationScope scope;
        auto* parent = GameObject::Create("p");
        parent->AddComponent<Recorder>()->tagName = "parent";
        auto* child = GameObject::Create("c");
        child->transform()->SetParent(parent->transform());
        child->AddComponent<Recorder>()->tagName = "child";
        EXPECT_TRUE(g_calls.empty());
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(CoreTest, DestroyHappensAtFrameEndAndHandlesThenReadNull) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    // The handles cover the object itself, its child and a component of the child. Only the parent
    // is passed to Destroy, so the other two show that the deletion reaches down the tree.
    Handle<GameObject> hp(parent), hc(child);
    Handle<Transform> ht(child->transform());
    Destroy(parent);
    EXPECT_TRUE(hp) << "still there until the frame ends";
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_EQ(GameObject::Find("p"), nullptr) << "finds skip what is on its way out";
    Frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc) << "children go with their parent";
    EXPECT_FALSE(ht);
    // The count confirms that the child has left the world as well, and not just that the handles
    // read null.
    EXPECT_EQ(Runtime::Get().objectCount(), 0u);
    // A new object reusing the slot does not revive the old handle.
    GameObject::Create("n");
    EXPECT_FALSE(hp);
}

// At 60 frames a second, 20 frames are about 0.33 s, short of the 0.5 s delay, and 40 are about
// 0.67 s, past it. Both checks stay well clear of the limit, so rounding cannot tip them.
TEST_F(CoreTest, DelayedDestroyWaitsGameTime) {
    Handle<GameObject> h(GameObject::Create("x"));
    Destroy(h.get(), 0.5f);
    Frames(20);
    EXPECT_TRUE(h);
    Frames(20);
    EXPECT_FALSE(h);
}

TEST_F(CoreTest, DestroyingAComponentLeavesTheObject) {
    g_calls.clear();
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    Frames(1);
    g_calls.clear();
    // The overload for a component takes only that component away. The object stays valid, which
    // is why go can still be used after the frame.
    Destroy(r);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.back(), "r.OnDestroy");
}

namespace {
class Die : public Component {
public:
    float received = -1;
    bool OnMessage(std::string_view m, const std::any& a) override {
        if (m != "Die") return false;
        // The pointer form of any_cast gives null when the type differs instead of throwing. The
        // match is exact: 3.5f is taken, but a double 3.5 would leave received at -1 while the
        // message still counts as answered.
        if (auto* f = std::any_cast<float>(&a)) received = *f;
        return true;
    }
};
}  // namespace

// Recorder does not override OnMessage, so the true result comes from Die alone. The call reports
// whether some component answered, and false for "PickUpItem" is a normal result.
TEST_F(CoreTest, SendMessageReachesComponentsThatAnswer) {
    auto* go = GameObject::Create("npc");
    go->AddComponent<Recorder>();
    auto* d = go->AddComponent<Die>();
    EXPECT_TRUE(go->SendMessage("Die", 3.5f));
    EXPECT_FLOAT_EQ(d->received, 3.5f);
    EXPECT_FALSE(go->SendMessage("PickUpItem"));
}

TEST_F(CoreTest, FindersHonourActiveTagAndType) {
    auto* a = GameObject::Create("A");
    a->tag = "Player";
    a->AddComponent<Die>();
    auto* b = GameObject::Create("B");
    b->AddComponent<Die>();
    b->transform()->SetParent(a->transform());
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("A"), a);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    // A path does not get round the active check: B is hidden by name and by path until it is
    // switched on.
    EXPECT_EQ(GameObject::Find("A/B"), nullptr);
    b->SetActive(true);
    EXPECT_EQ(GameObject::Find("A/B"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    b->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Die>().size(), 1u);
    // The argument true includes components on inactive objects, so B's Die is counted beside A's.
    EXPECT_EQ(FindObjectsOfType<Die>(true).size(), 2u);
    // Both searches begin with the object they are called on, so each finds its own Die first. For
    // b this holds even though it is inactive.
    EXPECT_EQ(a->GetComponentInChildren<Die>(), a->GetComponent<Die>());
    EXPECT_EQ(b->GetComponentInParent<Die>(), b->GetComponent<Die>());
    EXPECT_EQ(TypeNameOf(*a->GetComponent<Die>()), "Die");
}

namespace {
struct CountingSystem : System {
    int updates = 0;
    void Update() override { ++updates; }
};
struct JoiningSystem : System {
    CountingSystem* late = nullptr;
    int updates = 0;
    void Update() override {
        if (++updates == 1) Runtime::Get().Install(SystemSlot::Input, late);  // joins mid-step, at an earlier slot
    }
};
struct NamedSystem : System {
    std::string label;
    explicit NamedSystem(std::string l) : label(std::move(l)) {}
    void Update() override { g_calls.push_back(label); }
};
}  // namespace

// The joiner runs in the Game slot and installs the other system at Input, a slot that this frame
// has already passed. After one frame the counts are 1 and 0, and after two more they are 3 and 2.
TEST_F(CoreTest, SystemJoiningDuringAFrameRunsFromTheNextFrameOnce) {
    CountingSystem late;
    JoiningSystem joiner;
    joiner.late = &late;
    Runtime::Get().Install(SystemSlot::Game, &joiner);
    Frames(1);
    EXPECT_EQ(joiner.updates, 1);
    EXPECT_EQ(late.updates, 0) << "no system runs twice or out of order in the frame it joined";
    Frames(2);
    EXPECT_EQ(joiner.updates, 3);
    EXPECT_EQ(late.updates, 2);
    // The runtime was given pointers to locals of this test. They are taken out here because the
    // fixture's TearDown runs only after the locals are gone.
    Runtime::Get().RemoveSystem(&joiner);
    Runtime::Get().RemoveSystem(&late);
}

TEST_F(CoreTest, SystemsRunInSlotOrderWhateverTheOrderTheyWereInstalledIn) {
    NamedSystem anim("animation"), game1("game 1"), game2("game 2"), tweens("tweens");
    Runtime::Get().Install(SystemSlot::Animation, &anim);
    Runtime::Get().Install(SystemSlot::Game, &game1);
    Runtime::Get().Install(SystemSlot::Tweens, &tweens);
    Runtime::Get().Install(SystemSlot::Game, &game2);
    Runtime::Get().Install(SystemSlot::Renderer, &game1);  // already installed: stays in its slot
    g_calls.clear();
    Frames(1);
    // Slots decide first, with Game before Tweens before Animation. Within Game, the two systems
    // keep the order in which they were installed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"game 1", "game 2", "tweens", "animation"}));
    EXPECT_EQ(game1.slot(), SystemSlot::Game);
    for (System* s : std::initializer_list<System*>{&anim, &game1, &game2, &tweens}) Runtime::Get().RemoveSystem(s);
}

// Each round keeps the objects at i = 0, 50, 100 and 150 and deletes the other 196. Three rounds
// leave 12 twins scattered among 588 deletions, and 11 after the first twin is deleted too.
TEST_F(CoreTest, ManyDestructionsKeepCreationOrderForFinds) {
    // Enough deletions for the object list to close its holes more than once.
    std::vector<Handle<GameObject>> kept;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> doomed;
        for (int i = 0; i < 200; ++i) {
            auto* go = GameObject::Create(i % 50 == 0 ? "twin" : "filler");
            if (i % 50 == 0) kept.emplace_back(go);
            else doomed.push_back(go);
        }
        // DestroyImmediate takes effect without a frame, so the count below can be checked
        // straight away.
        for (GameObject* go : doomed) DestroyImmediate(go);
    }
    EXPECT_EQ(Runtime::Get().objectCount(), kept.size());
    EXPECT_EQ(GameObject::Find("twin"), kept.front().get()) << "the first made is found first";
    DestroyImmediate(kept.front().get());
    EXPECT_EQ(GameObject::Find("twin"), kept[1].get());
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_TRUE(kept[i]) << i;
    Frames(1);
    EXPECT_EQ(Runtime::Get().objectCount(), kept.size() - 1);
}
