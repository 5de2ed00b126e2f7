// The scenario steps that reach into the world, run through the scenario runner on a tiny
// world: a probe component that reports what it is set to and what input it sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/content/Globals.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/dev/DevScenarioVerbs.h"
#include "engine/host/NativeHost.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

using namespace eng;

namespace {
// The scripts' window into the world: Update copies what Input reports into reflected fields, and
// a step such as "expect value Probe.held == 1" reads them back by name.
class Probe : public Component {
public:
    float speed = 1.0f;
    int pings = 0;
    bool held = false;
    float mouseX = 0;
    float horizontal = 0;
    float lookX = 0;  // the most look motion seen in one frame
    Probe() { SetPhases(Phase::Update); }
    bool OnMessage(std::string_view m, const std::any& arg) override {
        // Returning false tells the sender that nobody answered, which is how "message Crate Pong"
        // comes to fail.
        if (m != "Ping") return false;
        // The pointer form of any_cast gives null instead of throwing when the argument holds no
        // string, so a message without a text counts as one ping. Ping followed by "Ping twice"
        // makes 1 + 2 = 3.
        const auto* text = std::any_cast<std::string>(&arg);
        pings += text && *text == "twice" ? 2 : 1;
        return true;
    }
    void Update() override {
        held = Input::GetKey("w");
        mouseX = Input::mouseDelta().x;
        horizontal = Input::GetAxisRaw("Horizontal");
        // Keeps the peak because the script checks it after the drag is over, when the motion of
        // the current frame may be back at zero.
        lookX = std::max(lookX, Input::GetAxis("Mouse X"));
    }
    // The names given here are the ones scripts use after "Probe.", and their C++ types decide
    // which values a set step accepts.
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Field("speed", &Probe::speed).Field("pings", &Probe::pings).Field("held", &Probe::held);
        t.Field("mouseX", &Probe::mouseX).Field("horizontal", &Probe::horizontal);
        t.Field("lookX", &Probe::lookX);
    }
};

// Registered by address as Probe.level, so it lives at namespace scope. Being an int, it takes 3
// but refuses 1.5.
int sharedLevel = 7;

void BuildWorld() {
    GameObject* crate = GameObject::Create("Crate");
    crate->tag = "Player";
    crate->AddComponent<Probe>();
    // An on-screen stick of 200 x 200 pixels centred at (200, 200).
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    GameObject* stickGo = GameObject::Create("Stick");
    auto* rt = stickGo->AddComponent<RectTransform>();
    stickGo->transform()->SetParent(canvasGo->transform(), false);
    // Both anchors sit on the same corner, so the position is a plain pixel offset from it and the
    // size is the full size: the stick covers 100 to 300 on both axes.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({200, 200});
    rt->SetSizeDelta({200, 200});
    stickGo->AddComponent<UIImage>();  // what the finger lands on
    GameObject* knobGo = GameObject::Create("Knob");
    auto* knob = knobGo->AddComponent<RectTransform>();
    knobGo->transform()->SetParent(stickGo->transform(), false);
    knob->SetSizeDelta({60, 60});
    auto* stick = stickGo->AddComponent<Joystick>();
    // The joystick is given its knob by pointer, which is why the knob object is built first.
    stick->knob = knob;
    // A look area over the right half, with a button lying on its centre.
    GameObject* lookGo = GameObject::Create("Look");
    auto* lookRt = lookGo->AddComponent<RectTransform>();
    lookGo->transform()->SetParent(canvasGo->transform(), false);
    lookRt->SetAnchors({0, 0}, {0, 0});
    // Centred at 960 and 640 wide, it spans x from 640 to 1280; 720 high around 360, it fills the
    // height of the 1280 x 720 screen.
    lookRt->SetAnchoredPosition({960, 360});
    lookRt->SetSizeDelta({640, 720});
    lookGo->AddComponent<UIImage>();
    lookGo->AddComponent<TouchLookArea>();
    GameObject* buttonGo = GameObject::Create("Duck");
    auto* buttonRt = buttonGo->AddComponent<RectTransform>();
    // Added to the canvas after the look area and so a later sibling, which puts it on top: a
    // finger put down at the exact centre would land on the button instead of the area.
    buttonGo->transform()->SetParent(canvasGo->transform(), false);
    buttonRt->SetAnchors({0, 0}, {0, 0});
    buttonRt->SetAnchoredPosition({960, 360});
    buttonRt->SetSizeDelta({120, 120});
    buttonGo->AddComponent<UIImage>();
    buttonGo->AddComponent<Button>();
    // Lays the rectangles out now, so a script's first step already finds them in place.
    UISystem::Get().Layout();
}
}  // namespace

TEST(DevScenarioVerbsTest, StepsReachTheWorldAndFailAtTheirLine) {
    Log::SetEcho(false);
    // Types and the static are registered before any script runs, since steps and BuildWorld's
    // checks refer to them by name.
    RegisterUITypes();
    Types::Register<Probe>();
    Globals::Register("Probe.level", &sharedLevel);
    // The pixel positions in BuildWorld assume this size.
    Screen::SetHeadlessSize(1280, 720);
    static bool added = false;
    // The flag is static so that running the test again in the same process does not add the verbs
    // twice.
    if (!added) AddDevScenarioVerbs();
    added = true;

    // One script with its outcome: exit code 0 when all steps hold, 1 when a step fails while
    // running, 2 when the script is refused at the start. The line begins with the failing step's
    // number, counted from 1.
    struct Case {
        const char* what;
        std::string script;
        int exitCode;
        std::string line;  // the failure, after the file name
    } cases[] = {
        {"set and value on a field", "set Probe.speed 2.5\nexpect value Probe.speed ~ 2.5\nexpect value Probe.speed > 2\n", 0, ""},
        {"a value that does not fit", "set Probe.speed fast\n", 1, ":1: set Probe.speed fast: expected"},
        {"a field that is not there", "set Probe.colour 1\n", 1, ":1: set Probe.colour 1: Probe has no field 'colour'"},
        {"a registered static", "set Probe.level 3\nexpect value Probe.level == 3\nset Probe.level 1.5\n", 1,
         ":3: set Probe.level 1.5: expected a whole number, found 1.5"},
        {"value compares", "expect value Probe.pings != 0\n", 1, ":1: expect value Probe.pings != 0: found 0"},
        {"teleport and near", "teleport Crate 1 2 3\nexpect near Crate 1 2 3 0.01\nexpect near tag:Player 1 2 4 0.5\n", 1,
         ":3: expect near tag:Player 1 2 4 0.5: at (1, 2, 3), 1 away"},
        {"message with and without a text", "message Crate Ping\nmessage Crate Ping twice\nexpect value Probe.pings == 3\nmessage Crate Pong\n", 1,
         ":4: message Crate Pong: 'Crate' has nothing that answers 'Pong'"},
        {"message to nobody", "message Nobody Ping\n", 1, ":1: message Nobody Ping: no active object 'Nobody'"},
        {"count", "expect count Probe == 1\nexpect count Joystick >= 1\nexpect count Probe == 2\n", 1, ":3: expect count Probe == 2: found 1"},
        {"hold lets go after its time", "hold w 0.5\nwait-frames 2\nexpect value Probe.held == 1\nwait 0.6\nexpect value Probe.held == 0\n", 0, ""},
        {"mouse moves once", "mouse 10 -4\nwait-frames 1\nexpect value Probe.mouseX == 10\nwait-frames 1\nexpect value Probe.mouseX == 0\n", 0, ""},
        {"stick pulls the knob and lets go",
         "stick move 1 0 0.5\nwait-until value Probe.horizontal ~ 1 within 0.3\nwait 0.6\nexpect value Probe.horizontal == 0\n", 0, ""},
        {"stick look drags past the button lying on the area's centre",
         "stick look 200 0 0.3\nwait 0.5\nexpect value Probe.lookX > 0\n", 0, ""},
        {"a bad shape is refused when read", "stick jump 1 0 1\n", 2, ""},
        {"wait-until takes the new conditions", "wait-until count Probe == 2 within 0.2\n", 1,
         ":1: wait-until count Probe == 2 within 0.2: not true within the time: found 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new world, an empty log and the static back at 7, because earlier
        // scripts move the crate, change fields and leave failure lines behind.
        Runtime::Reset();
        Log::Clear();
        sharedLevel = 7;
        BuildWorld();
        // The same path is used for all cases. The stream lives in a block of its own, so the text
        // is flushed and the file closed before the runner opens it.
        std::string file = ::testing::TempDir() + "dev-verbs.scenario";
        { std::ofstream(file) << c.script; }
        std::string error;
        bool started = ScenarioRunner::Start(file, error);
        // A refused script has nothing to step, so the case ends here; the next one resets the
        // world it left.
        if (c.exitCode == 2) {
            EXPECT_FALSE(started);
            continue;
        }
        ASSERT_TRUE(started) << error;
        // At most 300 steps, 5 s of game time, so a script that never quits fails the check below
        // instead of hanging. The longest waits in the table add up to 0.9 s.
        for (int i = 0; i < 300 && !Runtime::Get().quitRequested(); ++i) Runtime::Get().Step(1.0f / 60.0f);
        EXPECT_TRUE(Runtime::Get().quitRequested());
        EXPECT_EQ(Runtime::Get().exitCode(), c.exitCode);
        if (!c.line.empty()) {
            bool found = false;
            // Searches for the file name joined to the expected text, as in ":3: expect count
            // ...", so the step's line number is checked too. It is a substring match, which lets
            // an entry stop at "expected" and leave the rest of the message open.
            for (const auto& l : Log::Lines()) found = found || l.find(file + c.line) != std::string::npos;
            EXPECT_TRUE(found) << c.line;
        }
        // With a wrong exit code the whole log is added to the test output, since it holds the
        // runner's own account of the step that failed.
        if (Runtime::Get().exitCode() != c.exitCode) {
            for (const auto& l : Log::Lines()) ADD_FAILURE() << l;
        }
    }
    // The loop resets only before a case, so the last world has to be cleared here.
    Runtime::Reset();
    NativeHost::Use(nullptr);
}
