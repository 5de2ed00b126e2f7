// Needs a display: run under `xvfb-run -a -s "-screen 0 1280x720x24"`. Every test here
// skips, saying so, when DISPLAY is unset.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Image.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {

// Turns its object about the y axis. The rate is scaled by deltaTime, so at 90 degrees per second
// a 1/60 s step turns it 1.5 degrees.
class Spinner : public Component {
public:
    Spinner() { SetPhases(Phase::Update); }
    float degreesPerSecond = 90;
    void Update() override { transform()->Rotate({0, degreesPerSecond * Time::deltaTime(), 0}); }
};

// The UI the development scene draws: a button-like quad with a line of text on it.
struct DevUi {
    // Must stay declared before atlasTexture: members initialise in declaration order, and the
    // texture is made from this atlas.
    GlyphAtlas atlas{Font::Default()};
    std::shared_ptr<Texture> atlasTexture = Texture::FromAtlas(atlas);
    TextLayout layout;
    UIBatch batch;
    Rect button{440, 80, 400, 90};  // screen pixels, bottom-left origin
    Color buttonColor{0.10f, 0.45f, 0.85f, 1};

    // Corners run counter-clockwise from the bottom left; uv0 belongs to the bottom-left corner
    // and uv1 to the top-right one. The button passes a null texture and no alpha, the glyphs the
    // atlas texture with alpha.
    void Quad(Rect r, Color c, const Texture* tex, bool alpha, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
        UIVertex v[4] = {{{r.x, r.y}, {uv0.x, uv0.y}, c},
                         {{r.xMax(), r.y}, {uv1.x, uv0.y}, c},
                         {{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, c},
                         {{r.x, r.yMax()}, {uv0.x, uv1.y}, c}};
        batch.AddQuad(v, tex, alpha, {});
    }
    // Rebuilds the whole batch on each call, so quads from the frame before do not pile up. The
    // button goes in first and the glyphs after it, because the text has to show on top. The
    // returned reference is to the member batch, so its contents last only until the next call.
    const UIBatch& Build() {
        batch.Clear();
        Quad(button, buttonColor, nullptr, false);
        TextSettings s;
        s.fontSize = 40;
        s.alignment = TextAnchor::MiddleCenter;
        const auto& text = layout.Build(atlas, "Start Game 开始游戏", {button.width, button.height}, s);
        // Has to run between Build and the loop: the loop copies u0 to v1 into vertices, and a
        // later refresh would not reach those copies.
        layout.RefreshUvs(atlas);
        for (const auto& q : text.quads)
            Quad({button.x + q.x0, button.y + q.y0, q.x1 - q.x0, q.y1 - q.y0}, q.color, atlasTexture.get(), true,
                 {q.u0, q.v0}, {q.u1, q.v1});
        return batch;
    }
};

struct Rgb {
    int r, g, b;
};
// Reads one RGBA pixel and drops its alpha. Image rows are stored from the top while callers count
// y from the bottom, hence the flip: in a 1280x720 image, (640, 700) is row 19, byte offset (19 *
// 1280 + 640) * 4 = 99840. Both coordinates must lie inside the image, as nothing here checks
// them.
Rgb At(const Image& img, int x, int yFromBottom) {
    const uint8_t* p = &img.rgba[(size_t(img.height - 1 - yFromBottom) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

class WindowTest : public RenderTest {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but gtest still calls
    // TearDown, so Shutdown is also reached when Init never ran.
    void SetUp() override {
        RenderTest::SetUp();
        if (!Window::DisplayAvailable())
            GTEST_SKIP() << "no display (DISPLAY unset or unreachable): run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
        std::string error;
        ASSERT_TRUE(app.Init("render test", 1280, 720, &error)) << error;
    }
    void TearDown() override {
        // The sources set by the tests capture locals of the test body by reference, and those are
        // gone by now. The source is therefore dropped before anything else is torn down.
        Renderer::Get().SetUIBatchSource(nullptr);
        RenderTest::TearDown();
        app.Shutdown();
    }
    // Runs n rounds of pump, step and present. The step is a fixed 1/60 s, so animation depends on
    // the number of frames and not on how fast the machine is. Events are discarded and the result
    // of PumpEvents is ignored, so a quit request does not end the loop.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app.PumpEvents([](const InputEvent&) {});
            Runtime::Get().Step(1.0f / 60);
            app.Present();
        }
    }
    SdlApp app;
};

}  // namespace

// Draws a lit scene with UI over it, saves it as an image file, loads that file again and samples
// pixels. Lit surfaces are checked only by comparing channels, since shading changes their values;
// the flat button is checked against its actual colour.
TEST_F(WindowTest, DevelopmentSceneScreenshotShowsSkyMeshesAndUi) {
    Camera* cam = MakeCamera({0, 2.5f, -6});
    cam->transform()->LookAt({0, 0.6f, 0});
    cam->gameObject()->tag = "MainCamera";
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, -30, 0});
    MeshRenderer* floor = MakeMesh({0, 0, 0}, 0, "Floor");
    floor->primitive = PrimitiveType::Plane;
    floor->color = {0.45f, 0.55f, 0.40f, 1};
    MeshRenderer* cube = MakeMesh({0, 1, 0}, 0, "Cube");
    cube->color = {0.95f, 0.55f, 0.15f, 1};
    cube->gameObject()->AddComponent<Spinner>();
    MeshRenderer* ball = MakeMesh({-2, 0.5f, 1}, 0, "Ball");
    ball->primitive = PrimitiveType::Sphere;
    ball->color = {0.8f, 0.8f, 0.85f, 1};

    DevUi ui;
    // The batch is rebuilt whenever the renderer asks for it. The lambda holds ui by reference, so
    // no frame may run after this test body returns until TearDown has cleared the source.
    Renderer::Get().SetUIBatchSource([&]() -> const UIBatch& { return ui.Build(); });
    Frames(20);
    ASSERT_TRUE(Renderer::Get().hasGpu());
    EXPECT_TRUE(Log::Contains("Renderer: drawing with"));

    // A non-empty variable names the place where the picture is kept; unset or empty, it goes to
    // the test temp directory.
    const char* keep = std::getenv("PRECINCT_DEV_SCENE_PNG");
    std::string path = keep && *keep ? keep : ::testing::TempDir() + "precinct_dev_scene.png";
    ASSERT_TRUE(Renderer::Get().Screenshot(path));
    std::string error;
    auto img = LoadImageFile(path, &error);
    ASSERT_TRUE(img) << error;
    ASSERT_EQ(img->width, 1280);
    ASSERT_EQ(img->height, 720);

    // Not blank: the sky, the lit cube, the floor, the button and its text all differ.
    Rgb sky = At(*img, 640, 700);
    EXPECT_GT(sky.b, sky.r) << "a sky at the top";
    // Projects the cube's centre to find its pixel, so the check follows the camera setup instead
    // of a fixed position. The margin of 40 between red and blue rules out a grey or sky pixel.
    Vector3 c = cam->WorldToScreenPoint(cube->transform()->position());
    Rgb cubePx = At(*img, int(c.x), int(c.y));
    EXPECT_GT(cubePx.r, cubePx.b + 40) << "the orange cube in the middle";
    // A point on the floor plane at y = 0, nearer the camera than the cube and on the other side
    // in x from the ball, so neither should cover it.
    Vector3 f = cam->WorldToScreenPoint({2.5f, 0, -1.5f});
    Rgb floorPx = At(*img, int(f.x), int(f.y));
    EXPECT_GT(floorPx.g, floorPx.b) << "the green floor below";
    // Eight pixels in from the corner is inside the button but clear of the centred text. The
    // expected values are buttonColor times 255: 0.10 gives 25.5, 0.45 gives 114.75 and 0.85 gives
    // 216.75, with 3 allowed for rounding.
    Rgb buttonPx = At(*img, int(ui.button.x) + 8, int(ui.button.y) + 8);
    EXPECT_NEAR(buttonPx.r, 26, 3);
    EXPECT_NEAR(buttonPx.g, 115, 3);
    EXPECT_NEAR(buttonPx.b, 217, 3);
    int textPixels = 0;
    for (int y = int(ui.button.y); y < int(ui.button.yMax()); ++y)
        for (int x = int(ui.button.x); x < int(ui.button.xMax()); ++x) {
            Rgb p = At(*img, x, y);
            // All three channels must be bright, so the button's own blue, with red near 26, never
            // counts as text.
            textPixels += p.r > 200 && p.g > 200 && p.b > 200;
        }
    // Without a system font there are no glyphs to count, and the rest of the scene is still
    // checked.
    if (Font::Default()) {
        EXPECT_GT(textPixels, 400) << "white text on the button";
    }
    std::cout << "development scene written to " << path << "\n";
}

TEST_F(WindowTest, CamerasShareTheFrameByViewportAndDepth) {
    Camera* world = MakeCamera({0, 0, -5});
    world->clearFlags = CameraClearFlags::SolidColor;
    world->backgroundColor = {1, 0, 0, 1};
    Camera* minimap = MakeCamera({0, 20, 0}, {90, 0, 0});
    // Fractions of the frame: at 1280x720 this covers x 960 to 1280 and y 0 to 180. The sample at
    // (1200, 50) falls inside it and the one at (100, 600) outside.
    minimap->rect = {0.75f, 0.0f, 0.25f, 0.25f};
    // Puts this camera after the world camera. In the other order the red full-frame clear would
    // wipe out the blue corner.
    minimap->depth = 1;
    minimap->clearFlags = CameraClearFlags::SolidColor;
    minimap->backgroundColor = {0, 0, 1, 1};
    Frames(2);
    auto img = Renderer::Get().ReadFrame();
    ASSERT_TRUE(img);
    Rgb main = At(*img, 100, 600), corner = At(*img, 1200, 50);
    EXPECT_GT(main.r, 250);
    EXPECT_LT(main.b, 5);
    EXPECT_GT(corner.b, 250) << "the minimap draws over the world view";
    EXPECT_LT(corner.r, 5);
}

TEST_F(WindowTest, GlyphsAddedAfterTheFirstUploadAppear) {
    auto font = Font::Default();
    if (!font) GTEST_SKIP() << "no system font installed";
    Camera* cam = MakeCamera({0, 0, -5});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    DevUi ui;
    std::string text = "I";
    UIBatch batch;
    // Lays out whatever text holds at the time of the call, so changing the string between frames
    // is enough to bring in a new glyph. It fills a local batch with glyphs only, placed from
    // (100, 300), and leaves out the DevUi button.
    Renderer::Get().SetUIBatchSource([&]() -> const UIBatch& {
        batch.Clear();
        TextSettings s;
        s.fontSize = 120;
        const auto& res = ui.layout.Build(ui.atlas, text, {1000, 200}, s);
        ui.layout.RefreshUvs(ui.atlas);
        for (const auto& q : res.quads) {
            UIVertex v[4] = {{{100 + q.x0, 300 + q.y0}, {q.u0, q.v0}, q.color},
                             {{100 + q.x1, 300 + q.y0}, {q.u1, q.v0}, q.color},
                             {{100 + q.x1, 300 + q.y1}, {q.u1, q.v1}, q.color},
                             {{100 + q.x0, 300 + q.y1}, {q.u0, q.v1}, q.color}};
            batch.AddQuad(v, ui.atlasTexture.get(), true, {});
        }
        return batch;
    });
    Frames(1);
    // Baseline taken after the first frame has put "I" in the atlas. Later a changed version
    // proves a glyph was added, and an equal height that the atlas did not grow.
    uint64_t firstVersion = ui.atlas.Version();
    int firstHeight = ui.atlas.Height();
    // The atlas keeps its size: only the new glyph's rows go up to the GPU.
    text = "I \xE5\xBC\x80";  // "I 开"
    Frames(1);
    ASSERT_NE(ui.atlas.Version(), firstVersion);
    ASSERT_EQ(ui.atlas.Height(), firstHeight) << "the case of an atlas that did not grow";
    auto img = Renderer::Get().ReadFrame();
    ASSERT_TRUE(img);
    // Counts lit pixels in columns x0 up to but not including x1, over the 200 rows of the layout
    // box. The background is cleared to black, so a glyph that never reached the texture would
    // leave the count near zero.
    auto inked = [&](int x0, int x1) {
        int n = 0;
        for (int y = 300; y < 500; ++y)
            for (int x = x0; x < x1; ++x) n += At(*img, x, y).r > 128;
        return n;
    };
    const auto& quads = ui.layout.Result().quads;
    // Three characters give two quads, as the space has none; the indexing below relies on it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(inked(100 + int(quads[0].x0), 100 + int(quads[0].x1)), 300) << "the first glyph";
    EXPECT_GT(inked(100 + int(quads[1].x0), 100 + int(quads[1].x1)), 1500) << "the glyph added later";
}

TEST_F(WindowTest, PortraitOrientationResizesTheWindowAndFrame) {
    Screen::SetOrientation(Orientation::Portrait);
    MakeCamera({0, 0, -5});
    // The window system may apply the new size some time after the request, so this polls for up
    // to 50 frames with a 10 ms pause each. On a timeout the expectations below report the size
    // reached.
    for (int i = 0; i < 50 && Screen::width() != 720; ++i) {
        Frames(1);
        SDL_Delay(10);
    }
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    // Draws once more after the size has settled, so the frame read back is a portrait one.
    Frames(1);
    auto img = Renderer::Get().ReadFrame();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 720);
    EXPECT_EQ(img->height, 1280);
    // Orientation is set through a static call and not on this test's app, so it is put back here.
    Screen::SetOrientation(Orientation::Landscape);
}

TEST_F(WindowTest, WindowEventsArriveAsEngineInputEvents) {
    // Takes the event by value, and SDL copies it into its queue, so e can be reused.
    // SDL_PushEvent returns 1 only when the event was really queued; 0 means it was filtered out.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    push(e);
    // SDL_Event is a union, so it is zeroed before each reuse; otherwise bytes of the last event
    // would be read as fields of the next.
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_LSHIFT;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    e.key.repeat = 1;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;  // the system's copy of a touch: dropped
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window. In 1280x720 these become 0.5 * 1280 =
    // 640 and 0.25 * 720 = 180, still measured from the top like the mouse position.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 3;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(e);
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest axis value must come out as exactly -1; a plain division by 32767 would give
    // slightly less than that.
    e.caxis.value = -32768;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<InputEvent> got;
    bool running = app.PumpEvents([&](const InputEvent& ev) {
        // A real window can produce resize and mouse-move events by itself, which would shift the
        // indices checked below.
        if (ev.type != InputEventType::Resized && ev.type != InputEventType::MouseMove) got.push_back(ev);
    });
    EXPECT_FALSE(running) << "a Quit event ends the loop";
    // Nine events were pushed and the touch-made mouse release is dropped, which leaves eight in
    // the order they were queued.
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[0].type, InputEventType::KeyDown);
    EXPECT_EQ(got[0].name, "space");
    EXPECT_EQ(got[1].type, InputEventType::KeyUp);
    EXPECT_EQ(got[1].name, "left shift");
    EXPECT_EQ(got[2].name, "w");
    EXPECT_TRUE(got[2].repeat);
    EXPECT_EQ(got[3].type, InputEventType::MouseButtonDown);
    // The engine numbers buttons its own way: SDL's right button is 3 and arrives as 1.
    EXPECT_EQ(got[3].button, 1);
    EXPECT_EQ(got[3].x, 10);
    EXPECT_EQ(got[3].y, 20);
    EXPECT_EQ(got[4].type, InputEventType::TouchDown);
    EXPECT_EQ(got[4].finger, 7);
    EXPECT_EQ(got[4].x, 640);
    EXPECT_EQ(got[4].y, 180);
    EXPECT_EQ(got[5].type, InputEventType::ControllerButton);
    EXPECT_EQ(got[5].name, "a");
    EXPECT_TRUE(got[5].pressed);
    EXPECT_EQ(got[5].controller, 3);
    EXPECT_EQ(got[6].type, InputEventType::ControllerAxis);
    EXPECT_EQ(got[6].name, "leftx");
    EXPECT_EQ(got[6].value, -1.0f);
    EXPECT_EQ(got[7].type, InputEventType::Quit);
}

// Uses no fixture, since the window must fail to open. The checks are EXPECTs, so a failure still
// reaches the lines that restore the environment for later tests.
TEST(WindowNoDisplay, OpenFailsWithAHowToRunMessage) {
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, which may invalidate the pointer from getenv. An unset variable is
    // saved as an empty string and stays unset at the end.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedWayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_FALSE(Window::DisplayAvailable());
    EXPECT_EQ(Window::Open("x", 1280, 720, true, &error), nullptr);
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}
