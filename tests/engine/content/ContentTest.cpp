/*
 * Exercises building game objects from JSON prefabs and scenes, and copying live ones. Each test
 * writes its files below a temporary content root, loads them through Resources or SceneManager,
 * and inspects the resulting objects. Faults in the content are expected as log lines, so the
 * fixture empties the log first and the tests search it afterwards. One component with many kinds
 * of reflected field serves as the target for values, references and errors. Scene loads take a
 * further step: the build list is installed, a scene is requested, and the runtime is stepped
 * before its objects are looked up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

using namespace eng;

namespace {
// Carries one member for each kind of value the tests decode: numbers, text, vector, colour, list,
// enum, rotation, and handles to objects and components. The defaults differ from what the JSON
// supplies, so a field that was not loaded shows.
class Mover : public Component {
public:
    enum class Mode { Walk, Run };
    float speed = 1.0f;
    int lives = 3;
    bool armed = false;
    std::string label;
    Vector3 offset;
    Color tint;
    std::vector<int> steps;
    Handle<GameObject> target;
    Handle<Mover> partner;
    std::vector<Handle<GameObject>> buttons;
    Mode mode = Mode::Walk;
    Quaternion turn;
    // Left out of Reflect on purpose of the check: only Awake sets it, so it records whether
    // target was already resolved at that moment.
    bool awakeSawTarget = false;
    void Awake() override { awakeSawTarget = static_cast<bool>(target); }
    // The names given here are the JSON keys and also appear in error lines as Mover.speed and so
    // on. A key that is not listed is reported as an unknown field.
    static void Reflect(TypeBuilder<Mover>& t) {
        t.Field("speed", &Mover::speed).Field("lives", &Mover::lives).Field("armed", &Mover::armed);
        t.Field("label", &Mover::label).Field("offset", &Mover::offset).Field("tint", &Mover::tint);
        t.Field("steps", &Mover::steps).Field("target", &Mover::target).Field("partner", &Mover::partner);
        t.Field("buttons", &Mover::buttons).Field("mode", &Mover::mode).Field("turn", &Mover::turn);
    }
};

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Runtime::Reset();
        // Cleared after the reset, so that lines logged by the reset cannot satisfy or spoil a
        // test's search.
        Log::Clear();
        Types::Register<Mover>();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the name, which is why TearDown deletes the directory.
        dir_ = std::filesystem::temp_directory_path() / ("precinct-content-" + std::to_string(::getpid()));
        // Both folders must exist before Write is called, because opening an ofstream does not
        // create directories.
        std::filesystem::create_directories(dir_ / "prefabs/UI");
        std::filesystem::create_directories(dir_ / "scenes");
        Resources::SetContentRoot(dir_.string());
    }
    void TearDown() override {
        Runtime::Reset();
        std::filesystem::remove_all(dir_);
        // The content root is shared by the whole process, so it is set back for tests that run
        // later and read the real content.
        Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    }
    void Write(const std::string& rel, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the cache is dropped. Without the clearing, a path used by an earlier test could still
        // return its old contents.
        std::ofstream(dir_ / rel) << text;
        Resources::ClearCache();
    }
    std::filesystem::path dir_;
};

// Reference paths start at the object holding the component: "Content/Play" is a descendant, "."
// the object itself, and ":Mover" picks a component on the object found. The root refers to
// children that come later in the text, so references can be resolved only when the whole tree
// exists.
const char* kPanel = R"({
  "name": "Panel", "layer": 5,
  "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
  "components": [{"type": "Mover", "speed": 2.5, "lives": 7, "armed": true, "label": "开始",
                  "offset": [0, 1, 0], "tint": "#ff000080", "steps": [1, 2, 3],
                  "target": "Content/Play", "partner": "Content/Play:Mover",
                  "buttons": ["Content/Play", "."]}],
  "children": [{"name": "Content", "children": [
      {"name": "Play", "active": false, "components": [{"type": "Mover", "speed": 9}]}]}]
})";
}  // namespace

TEST_F(ContentTest, PrefabFieldsAndReferencesLoad) {
    Write("prefabs/UI/Panel.json", kPanel);
    auto prefab = Resources::Load("UI/Panel");
    ASSERT_TRUE(prefab);
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "a prefab instantiates any number of times";
    auto* m = a->GetComponent<Mover>();
    ASSERT_TRUE(m);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->lives, 7);
    EXPECT_TRUE(m->armed);
    EXPECT_EQ(m->label, "开始");
    EXPECT_EQ(m->offset, Vector3(0, 1, 0));
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 = 0.502.
    EXPECT_NEAR(m->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(m->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->layer, 5);
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
    // Play is inactive in the JSON, yet path lookup and references still reach it.
    GameObject* play = a->transform()->Find("Content/Play")->gameObject();
    EXPECT_EQ(m->target.get(), play);
    EXPECT_EQ(m->partner.get(), play->GetComponent<Mover>());
    ASSERT_EQ(m->buttons.size(), 2u);
    EXPECT_EQ(m->buttons[1].get(), a);
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(m->awakeSawTarget) << "Awake runs after references are in place";
    EXPECT_EQ(b->GetComponent<Mover>()->target.get(), b->transform()->Find("Content/Play")->gameObject())
        << "each instance refers into itself";
}

TEST_F(ContentTest, LoadErrorsNameFileObjectAndField) {
    // Several faults share one object so that the test also shows that one error does not stop the
    // reporting of the next.
    Write("prefabs/UI/Broken.json", R"({"name": "Broken", "children": [{"name": "Inner", "components": [
        {"type": "Mover", "speed": "fast", "nope": 1, "target": "Missing/Path"},
        {"type": "Ghost"}]}]})");
    GameObject* go = Instantiate(Resources::Load("UI/Broken"));
    ASSERT_TRUE(go) << "what is valid is still built";
    std::string file = (dir_ / "prefabs/UI/Broken.json").string();
    // A line reads file, object path, component and field, then the reason, which lets a content
    // author find the spot without a debugger.
    EXPECT_TRUE(Log::Contains(file + ": Broken/Inner: Mover.speed: expected a number, found text"));
    EXPECT_TRUE(Log::Contains(file + ": Broken/Inner: Mover.nope: unknown field"));
    EXPECT_TRUE(Log::Contains("Broken/Inner: Mover.target: broken reference: no object at path 'Missing/Path'"));
    EXPECT_TRUE(Log::Contains("Broken/Inner: Ghost: unknown component type 'Ghost'"));

    Write("prefabs/UI/NotJson.json", "{ \"name\": ");
    // Unlike a bad field, text that does not parse leaves nothing to build, so Load returns an
    // empty result; an absent file and a path leading out of the content root do the same.
    EXPECT_FALSE(Resources::Load("UI/NotJson"));
    EXPECT_TRUE(Log::Contains("NotJson.json: not valid JSON"));
    EXPECT_FALSE(Resources::Load("UI/Absent"));
    EXPECT_FALSE(Resources::Load("../../etc/passwd"));
}

TEST_F(ContentTest, NestedPrefabInstanceTakesOverrides) {
    Write("prefabs/UI/Item.json", R"({"name": "Item", "components": [{"type": "Mover", "lives": 1}]})");
    Write("prefabs/UI/List.json", R"({"name": "List", "children": [
        {"prefab": "UI/Item", "name": "First", "components": [{"type": "Mover", "lives": 5}]},
        {"prefab": "UI/Item", "name": "Second"}]})");
    GameObject* list = Instantiate(Resources::Load("UI/List"));
    ASSERT_EQ(list->transform()->childCount(), 2);
    // The Mover entry in the list changes the Mover that UI/Item brings along, so 1 becomes 5.
    EXPECT_EQ(list->transform()->Find("First")->gameObject()->GetComponent<Mover>()->lives, 5);
    // The sibling has no override and still gets the prefab's 1, so the first override did not
    // leak into the shared prefab.
    EXPECT_EQ(list->transform()->Find("Second")->gameObject()->GetComponent<Mover>()->lives, 1);
}

TEST_F(ContentTest, CloneCopiesFieldsAndRemapsInnerReferences) {
    Write("prefabs/UI/Panel.json", kPanel);
    GameObject* outside = GameObject::Create("Outside");
    GameObject* a = Instantiate(Resources::Load("UI/Panel"));
    // Gives the copy one reference that leaves the tree, next to the root's references that stay
    // inside it.
    a->transform()->Find("Content/Play")->gameObject()->GetComponent<Mover>()->target = outside;
    GameObject* copy = Instantiate(a);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Panel(Clone)");
    auto* m = copy->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    // A reference to something inside the copied tree moves to its counterpart in the copy.
    EXPECT_EQ(m->target.get(), copy->transform()->Find("Content/Play")->gameObject());
    // A reference to something outside has no counterpart, so it keeps pointing at the same
    // object.
    EXPECT_EQ(copy->transform()->Find("Content/Play")->gameObject()->GetComponent<Mover>()->target.get(), outside);
}

TEST_F(ContentTest, CloneTakesTheLiveValuesNotThePrefabs) {
    Write("prefabs/UI/Panel.json", kPanel);
    GameObject* a = Instantiate(Resources::Load("UI/Panel"));
    auto* m = a->GetComponent<Mover>();
    // From here on the instance departs from its JSON in fields, enabled state, tag, layer,
    // rotation, components and active flags, so a copy rebuilt from the prefab would fail the
    // checks.
    m->speed = 4.25f;
    m->label = "changed";
    m->steps = {9};
    m->SetEnabled(false);
    a->tag = "Enemy";
    a->layer = 9;
    a->transform()->SetLocalRotation(Quaternion::Euler(10, 20, 30));
    // A second Mover on the same object, referred to from the root: the copy refers to its
    // own second Mover, not the first.
    GameObject* play = a->transform()->Find("Content/Play")->gameObject();
    auto* second = play->AddComponent<Mover>();
    second->speed = 7;
    m->partner = second;
    // Together with the next line this reverses both active flags: Play is on by itself but sits
    // under a parent that is off. The copy must carry each object's own flag, not the combined
    // state.
    play->SetActive(true);
    a->transform()->Find("Content")->gameObject()->SetActive(false);

    GameObject* copy = Instantiate(a);
    ASSERT_TRUE(copy);
    auto* c = copy->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(c->speed, 4.25f);
    EXPECT_EQ(c->label, "changed");
    EXPECT_EQ(c->steps, (std::vector<int>{9}));
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->layer, 9);
    // Compared as an angle with a small tolerance, which allows for rounding in the quaternion.
    EXPECT_LT(Quaternion::Angle(copy->transform()->localRotation(), a->transform()->localRotation()), 0.01f);
    GameObject* copyPlay = copy->transform()->Find("Content/Play")->gameObject();
    auto movers = copyPlay->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u);
    // With two components of one type on the object, type alone cannot identify the partner; its
    // place among them has to be kept.
    EXPECT_EQ(c->partner.get(), movers[1]);
    EXPECT_FLOAT_EQ(movers[1]->speed, 7);
    EXPECT_TRUE(copyPlay->activeSelf());
    EXPECT_FALSE(copy->transform()->Find("Content")->gameObject()->activeSelf());
    // The "." entry pointed at the original root and now points at the copy's root.
    EXPECT_EQ(c->buttons[1].get(), copy);
    EXPECT_NE(c->target.get(), m->target.get());
}

TEST_F(ContentTest, APrefabIsDecodedOnceAndBrokenReferencesReportEachBuild) {
    Write("prefabs/UI/Broken.json", R"({"name": "Broken", "components": [
        {"type": "Mover", "speed": "fast", "target": "Missing"}]})");
    auto prefab = Resources::Load("UI/Broken");
    Instantiate(prefab);
    Instantiate(prefab);
    auto count = [](const std::string& text) {
        int n = 0;
        // Adds one per matching line, however often the text occurs within it.
        for (const auto& line : Log::Lines()) n += line.find(text) != std::string::npos;
        return n;
    };
    // A wrong value type can be seen from the text alone, so it is reported once for the prefab,
    // however many instances are built.
    EXPECT_EQ(count("Broken: Mover.speed: expected a number, found text"), 1);
    // Whether a path leads anywhere is known only against a built tree, so each of the two builds
    // reports it.
    EXPECT_EQ(count("Broken: Mover.target: broken reference: no object at path 'Missing'"), 2);
}

TEST_F(ContentTest, ScenesLoadFromBuildList) {
    // The order in this list gives the scene indices: 0 is Boot and 1 is Menu.
    Write("scenes/build.json", R"({"scenes": ["Boot", "Menu"]})");
    Write("scenes/Boot.json", R"({"objects": [{"name": "Root", "components": [{"type": "Mover", "target": "Other"}]},
                                              {"name": "Other"}]})");
    Write("scenes/Menu.json", R"({"settings": {"navigation": {"agentRadius": 0.5}}, "objects": [{"name": "Hub"}]})");
    ASSERT_TRUE(InstallSceneContent());
    SceneManager::LoadScene(0);
    // The requested scene is looked at only after a step of the runtime, here and for the second
    // load.
    Runtime::Get().Step(0.016f);
    GameObject* root = GameObject::Find("Root");
    ASSERT_TRUE(root);
    // Root and Other are both top-level objects, so in a scene a path can name another root as
    // well as a descendant.
    EXPECT_EQ(root->GetComponent<Mover>()->target.get(), GameObject::Find("Other"));
    SceneManager::LoadScene("Menu");
    Runtime::Get().Step(0.016f);
    // Loading a scene by name replaces the current one, so the objects of Boot are gone.
    EXPECT_FALSE(GameObject::Find("Root"));
    EXPECT_TRUE(GameObject::Find("Hub"));
    EXPECT_FLOAT_EQ(ActiveSceneSettings()["navigation"]["agentRadius"].get<float>(), 0.5f);
}

// Each kind of field, fed each JSON type: a type it does not take is a line naming the
// file, the object path and the field, never an exception out of the loader.
TEST_F(ContentTest, EveryFieldOfTheWrongJsonTypeIsReportedNotThrown) {
    const char* wrongs[] = {"5", "\"text\"", "true", "null", "[1]", "{\"a\": 1}"};
    // Entries in takes are compared as exact text with the strings in wrongs, so they must be
    // spelled the same way.
    struct Field { const char* name; std::vector<std::string> takes; };  // the values it accepts
    // An empty list means that all six values are refused. A null is accepted for a single handle,
    // while buttons refuses even [1], because its elements have to be references and not numbers.
    const Field componentFields[] = {
        {"speed", {"5"}}, {"lives", {"5"}}, {"armed", {"true"}}, {"label", {"\"text\""}}, {"offset", {}},
        {"tint", {}}, {"steps", {"[1]"}}, {"target", {"null"}}, {"partner", {"null"}}, {"buttons", {}},
        {"mode", {"5"}}, {"turn", {}}, {"enabled", {"true"}},
    };
    const Field objectFields[] = {
        {"name", {"\"text\""}}, {"tag", {"\"text\""}}, {"layer", {"5"}}, {"active", {"true"}},
        {"transform", {}}, {"components", {}}, {"children", {}}, {"prefab", {}},
    };
    auto accepted = [](const Field& f, const std::string& v) {
        return std::find(f.takes.begin(), f.takes.end(), v) != f.takes.end();
    };
    for (const char* wrong : wrongs) {
        for (const auto& f : componentFields) {
            SCOPED_TRACE(std::string("Mover.") + f.name + " = " + wrong);
            Log::Clear();
            // Builds, for speed and 5, a child whose component is {"type": "Mover", "speed": 5}.
            // Placing it one level down makes the full object path part of what is checked.
            Json j = Json::parse(std::string(R"({"name": "Root", "children": [{"name": "Child", "components": [{"type": "Mover", ")") +
                                 f.name + "\": " + wrong + "}]}]}");
            // No file is read here; the second argument is the name that error lines start with.
            GameObject* go = InstantiateJson(j, "fields.json");
            ASSERT_TRUE(go);
            bool reported = Log::Contains(std::string("fields.json: Root/Child: Mover.") + f.name + ": ");
            // The equality works both ways: a refused value must be reported, and an accepted one
            // must leave no line for that field.
            EXPECT_EQ(reported, !accepted(f, wrong)) << (Log::Lines().empty() ? "" : Log::Lines().back());
        }
        for (const auto& f : objectFields) {
            SCOPED_TRACE(std::string(f.name) + " = " + wrong);
            Log::Clear();
            // When the field is name, the key occurs twice in the object, and the test relies on
            // the second value being the one kept.
            Json j = Json::parse(std::string(R"({"name": "Root", "children": [{"name": "Child", ")") + f.name + "\": " +
                                 wrong + "}]}");
            ASSERT_TRUE(InstantiateJson(j, "objects.json"));
            // Only "Root/" is matched as the path, because a child with a refused name is not
            // listed as Child. The second form covers children set to [1]: the list is acceptable
            // but its entry is not an object, so the line names the entry and not the field.
            bool reported = false;
            for (const auto& line : Log::Lines())
                reported = reported || (line.starts_with("objects.json: Root/") && line.find(f.name) != std::string::npos) ||
                           line.starts_with("objects.json: Root/Child/?: an object entry must be a JSON object");
            EXPECT_EQ(reported, !accepted(f, wrong)) << (Log::Lines().empty() ? "" : Log::Lines().back());
        }
    }

    // The names of a prefab's root, a prefab's child and a scene's root object, read from files.
    Write("prefabs/UI/Named.json", R"({"name": 7, "children": [{"name": [1], "components": [{"type": "Mover"}]}]})");
    Log::Clear();
    GameObject* named = Instantiate(Resources::Load("UI/Named"));
    ASSERT_TRUE(named);
    // A refused name falls back to "GameObject", and the paths in the error lines below use that
    // fallback too.
    EXPECT_EQ(named->name, "GameObject");
    const std::string prefabFile = (dir_ / "prefabs/UI/Named.json").string();
    EXPECT_TRUE(Log::Contains(prefabFile + ": GameObject: name: expected text"));
    EXPECT_TRUE(Log::Contains(prefabFile + ": GameObject/GameObject: name: expected text"));
    Write("scenes/build.json", R"({"scenes": ["Odd"]})");
    Write("scenes/Odd.json", R"({"objects": [{"name": {"a": 1}}, 5, {"name": "Fine"}]})");
    ASSERT_TRUE(InstallSceneContent());
    SceneManager::LoadScene("Odd");
    Runtime::Get().Step(0.016f);
    const std::string sceneFile = (dir_ / "scenes/Odd.json").string();
    EXPECT_TRUE(Log::Contains(sceneFile + ": GameObject: name: expected text"));
    // The bare 5 has no name to show, so its place in the path is a question mark.
    EXPECT_TRUE(Log::Contains(sceneFile + ": ?: an object entry must be a JSON object"));
    EXPECT_TRUE(GameObject::Find("Fine")) << "the rest of the scene is built";
}
