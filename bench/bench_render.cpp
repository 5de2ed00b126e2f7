// CPU side of the renderer: what a frame costs before any GPU work, mostly on the null
// backend (no GL context). A 60 fps frame has 16.7 ms for everything; the UI and the
// listing of a crowded street should take small slices of it. The GL frame of the probe
// street runs only with a display (`xvfb-run -a build/release/bench/bench_render`).
//
// Sizes come from the command line: `--npcs=100,400` (NPC-like objects in the probe
// street, default 100 and 400) and `--widgets=2000` (widgets in the interface frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

constexpr int kQuads = 2000;

// A HUD-like mix: runs of 20 quads share a texture (panels, then glyphs), and every
// 200 quads a scroll view clips.
void BuildQuads(UIBatch& batch, const Texture* atlas) {
    batch.Clear();
    for (int i = 0; i < kQuads; ++i) {
        float x = float(i % 40) * 30.0f, y = float(i / 40) * 14.0f;
        Color c{0.2f + 0.0001f * float(i), 0.5f, 0.8f, 1};
        UIVertex v[4] = {{{x, y}, {0, 0}, c}, {{x + 28, y}, {1, 0}, c}, {{x + 28, y + 12}, {1, 1}, c}, {{x, y + 12}, {0, 1}, c}};
        bool glyphs = (i / 20) % 2 == 1;
        Rect clip = (i / 200) % 2 == 1 ? Rect{0, 0, 1280, 400} : Rect{};
        batch.AddQuad(v, glyphs ? atlas : nullptr, glyphs, clip);
    }
}

void BM_BuildUIBatch2000Quads(benchmark::State& state) {
    GlyphAtlas atlas(nullptr);
    auto tex = Texture::FromAtlas(atlas);
    UIBatch batch;
    for (auto _ : state) {
        BuildQuads(batch, tex.get());
        benchmark::DoNotOptimize(batch.indices.data());
    }
    state.counters["commands"] = double(batch.commands.size());
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_BuildUIBatch2000Quads);

// The whole CPU frame of the renderer for a UI-only scene: one camera, the batch built
// inside the source callback, then the renderer's listing and counting.
void BM_UIFrame2000QuadsNullBackend(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    GameObject::Create("Camera")->AddComponent<Camera>();
    GlyphAtlas atlas(nullptr);
    auto tex = Texture::FromAtlas(atlas);
    UIBatch batch;
    Renderer& r = Renderer::Get();
    r.SetUIBatchSource([&]() -> const UIBatch& {
        BuildQuads(batch, tex.get());
        return batch;
    });
    for (auto _ : state) {
        r.Render();
        benchmark::DoNotOptimize(r.stats().uiQuads);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    r.SetUIBatchSource(nullptr);
    Runtime::Reset();
}
BENCHMARK(BM_UIFrame2000QuadsNullBackend);

// 2,000 glyph quads from text: 100 labels of 20 characters laid out every frame with a
// warm atlas (the worst case for a HUD that rebuilds all its text).
void BM_Text2000GlyphsPerFrame(benchmark::State& state) {
    auto font = Font::Default();
    if (!font) {
        state.SkipWithError("no system font installed");
        return;
    }
    GlyphAtlas atlas(font);
    auto tex = Texture::FromAtlas(atlas);
    std::vector<TextLayout> labels(100);
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) texts.push_back("Score 00" + std::to_string(1000 + i) + " 分数任务完成");
    UIBatch batch;
    TextSettings s;
    s.fontSize = 24;
    size_t quads = 0;
    for (auto _ : state) {
        batch.Clear();
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& res = labels[i].Build(atlas, texts[i], {400, 40}, s);
            float ox = float(i % 3) * 420.0f, oy = float(i / 3) * 20.0f;
            for (const auto& q : res.quads) {
                UIVertex v[4] = {{{ox + q.x0, oy + q.y0}, {q.u0, q.v0}, q.color},
                                 {{ox + q.x1, oy + q.y0}, {q.u1, q.v0}, q.color},
                                 {{ox + q.x1, oy + q.y1}, {q.u1, q.v1}, q.color},
                                 {{ox + q.x0, oy + q.y1}, {q.u0, q.v1}, q.color}};
                batch.AddQuad(v, tex.get(), true, {});
            }
        }
        quads = batch.indices.size() / 6;
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    state.counters["quads"] = double(quads);
    state.SetItemsProcessed(state.iterations() * int64_t(quads));
}
BENCHMARK(BM_Text2000GlyphsPerFrame);

// Listing a level for two cameras (the view and a minimap): culling by mask and frustum,
// sorting, per-item matrices.
void BM_ListScene(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2, -20});
    auto* map = GameObject::Create("Minimap")->AddComponent<Camera>();
    map->transform()->SetPosition({0, 60, 0});
    map->transform()->SetEulerAngles({90, 0, 0});
    map->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    map->depth = 1;
    map->cullingMask = 1;
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("Prop");
        go->layer = i % 3;
        go->transform()->SetPosition({float(i % 40) * 2.0f - 40.0f, 0, float(i / 40) * 2.0f - 20.0f});
        go->AddComponent<MeshRenderer>()->primitive = i % 2 ? PrimitiveType::Cube : PrimitiveType::Capsule;
    }
    Renderer& r = Renderer::Get();
    for (auto _ : state) {
        r.PrepareFrame();
        benchmark::DoNotOptimize(r.stats().meshes);
    }
    state.counters["listed"] = double(r.stats().meshes);
    state.SetItemsProcessed(state.iterations() * n);
    Runtime::Reset();
}
BENCHMARK(BM_ListScene)->Arg(250)->Arg(1000);

// ---- the probe street: 1,000 static boxes and N NPC-like objects of 10 parts ---------------

// An NPC as the mission builds them: a root without a mesh and ten parts up to four deep,
// drawn from a handful of shared shapes; the colours vary per NPC (shirts, skins).
void BuildNpc(int i, Vector3 at) {
    static const Color shirts[4] = {{0.8f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.8f, 1}, {0.3f, 0.6f, 0.3f, 1}, {0.9f, 0.8f, 0.3f, 1}};
    static const Color skin{0.9f, 0.7f, 0.55f, 1}, dark{0.15f, 0.15f, 0.18f, 1};
    auto* root = GameObject::Create("Npc");
    root->transform()->SetPosition(at);
    root->transform()->SetEulerAngles({0, float(i * 37 % 360), 0});
    auto part = [](const char* name, Transform* parent, PrimitiveType shape, Vector3 pos, Vector3 scale, Color c) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalScale(scale);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->primitive = shape;
        mr->color = c;
        return go->transform();
    };
    Color shirt = shirts[i % 4];
    Transform* body = part("Body", root->transform(), PrimitiveType::Capsule, {0, 1.1f, 0}, {0.5f, 0.45f, 0.3f}, shirt);
    Transform* head = part("Head", body, PrimitiveType::Sphere, {0, 1.3f, 0}, {0.6f, 0.7f, 0.8f}, skin);
    part("Cap", head, PrimitiveType::Cylinder, {0, 0.45f, 0}, {0.9f, 0.1f, 0.9f}, dark);
    for (float side : {-1.0f, 1.0f}) {
        Transform* arm = part("Arm", body, PrimitiveType::Cube, {side * 0.7f, 0.4f, 0}, {0.3f, 1.0f, 0.4f}, shirt);
        Transform* fore = part("Forearm", arm, PrimitiveType::Cube, {0, -0.9f, 0.1f}, {0.9f, 0.9f, 0.9f}, skin);
        if (side > 0) part("Gun", fore, PrimitiveType::Cube, {0, -0.5f, 0.4f}, {0.5f, 0.3f, 1.5f}, dark);
        part("Leg", root->transform(), PrimitiveType::Cube, {side * 0.15f, 0.4f, 0}, {0.2f, 0.8f, 0.25f}, dark);
    }
}

void BuildStreet(int npcs) {
    Runtime::Reset();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->transform()->SetPosition({0, 12, -45});
    cam->transform()->SetEulerAngles({18, 0, 0});
    cam->farClipPlane = 300;
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50, 30, 0});
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Box");
        float x = float(i % 50) * 4.0f - 100.0f, z = float(i / 50) * 6.0f - 20.0f;
        go->transform()->SetPosition({x, 0.5f * float(1 + i % 3), z + (i % 2 ? 40.0f : -10.0f)});
        go->transform()->SetLocalScale({2, float(1 + i % 3), 2});
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->color = {0.5f + 0.1f * float(i % 4), 0.5f, 0.45f, 1};
    }
    int side = 1;
    while (side * side < npcs) ++side;
    for (int i = 0; i < npcs; ++i) BuildNpc(i, {float(i % side) * 3.0f - float(side) * 1.5f, 0, float(i / side) * 3.0f});
}

std::vector<int64_t> g_npcs{100, 400};
int64_t g_widgets = 2000;

// Listing the street for the camera: culling, matrices, sorting (no drawing).
void BM_ListStreet(benchmark::State& state) {
    Log::SetEcho(false);
    BuildStreet(int(state.range(0)));
    Renderer& r = Renderer::Get();
    for (auto _ : state) {
        r.PrepareFrame();
        benchmark::DoNotOptimize(r.stats().meshes);
    }
    state.counters["listed"] = double(r.stats().meshes);
    state.counters["renderers"] = double(1000 + 10 * state.range(0));
    Runtime::Reset();
}

// The street drawn with GL into a 1280x720 window (vsync off), swap included: the CPU
// time is the renderer's thread; with a software driver the real time also holds the
// rasterising.
void BM_StreetFrameGl(benchmark::State& state) {
    Log::SetEcho(false);
    if (!Window::DisplayAvailable()) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    std::string error;
    auto window = Window::Open("bench_render", Window::kLongSide, Window::kShortSide, false, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->SetVSync(false);
    BuildStreet(int(state.range(0)));
    Renderer& r = Renderer::Get();
    r.Render();  // uploads the meshes once
    window->Swap();
    for (auto _ : state) {
        r.Render();
        window->Swap();
    }
    state.counters["drawCalls"] = double(r.stats().drawCalls);
    state.counters["listed"] = double(r.stats().meshes);
    Runtime::Reset();
    window.reset();
}

// ---- the interface frame: real widgets laid out and batched ------------------------------

RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                        Vector2 size) {
    auto* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    if (parent) rt->SetParent(parent, false);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Canvases of groups, each group a mix of images, texts and buttons with labels, laid
// out like a shop grid: `widgets` graphics in all.
void BuildWidgets(int64_t widgets) {
    Runtime::Reset();
    GameObject::Create("Camera")->AddComponent<Camera>();
    UISystem::Get();
    constexpr int kPerGroup = 50, kGroupsPerCanvas = 10;
    int groups = int((widgets + kPerGroup - 1) / kPerGroup);
    Transform* canvas = nullptr;
    int made = 0;
    for (int g = 0; g < groups; ++g) {
        if (g % kGroupsPerCanvas == 0) {
            canvas = MakeRect("Canvas", nullptr, {0, 0}, {0, 0}, {}, {});
            canvas->gameObject()->AddComponent<Canvas>()->sortingOrder = g / kGroupsPerCanvas;
        }
        auto* group = MakeRect("Group", canvas, {0, 0}, {1, 1}, {float(g % 3) * 4.0f, 0}, {-20, -20});
        group->gameObject()->AddComponent<CanvasGroup>()->alpha = g % 5 == 0 ? 0.8f : 1.0f;
        for (int i = 0; i < kPerGroup && made < widgets; ++i) {
            Vector2 cell{float(i % 10) / 10.0f, float(i / 10) / 5.0f};
            Vector2 pos{float(g % 7) * 3.0f, float(g % 4) * 2.0f};
            if (i % 5 < 2) {  // pictures and frames
                auto* rt = MakeRect("Icon", group, cell, cell, pos + Vector2{60, 60}, {100, 80});
                rt->gameObject()->AddComponent<UIImage>()->color = {0.3f, 0.4f + 0.01f * float(i), 0.8f, 1};
                ++made;
            } else if (i % 5 < 4) {  // labels
                auto* rt = MakeRect("Label", group, cell, cell, pos + Vector2{60, 20}, {110, 30});
                auto* t = rt->gameObject()->AddComponent<Text>();
                t->text = i % 2 ? "Price 1200" : "Level " + std::to_string(i);
                t->fontSize = 20;
                t->alignment = TextAnchor::MiddleCenter;
                ++made;
            } else {  // a button with its label
                auto* rt = MakeRect("Buy", group, cell, cell, pos + Vector2{60, 100}, {100, 40});
                rt->gameObject()->AddComponent<UIImage>()->color = {0.9f, 0.6f, 0.1f, 1};
                rt->gameObject()->AddComponent<Button>();
                auto* label = MakeRect("Text", rt, {0, 0}, {1, 1}, {}, {});
                auto* t = label->gameObject()->AddComponent<Text>();
                t->text = "Buy";
                t->fontSize = 18;
                t->alignment = TextAnchor::MiddleCenter;
                made += 2;
                ++i;
            }
        }
    }
}

// What the UI costs a frame: the UI system's BeginFrame (layout, pointers) and Render
// (layout, widget states, one batch of every canvas), then the renderer's listing.
void BM_UIFrameWidgets(benchmark::State& state) {
    Log::SetEcho(false);
    if (!Font::Default()) {
        state.SkipWithError("no system font installed");
        return;
    }
    BuildWidgets(state.range(0));
    UISystem& ui = UISystem::Get();
    Renderer& r = Renderer::Get();
    ui.BeginFrame();
    ui.Render();  // warms the glyph atlas and the text layouts
    for (auto _ : state) {
        ui.BeginFrame();
        ui.Render();
        r.PrepareFrame();
        benchmark::DoNotOptimize(r.stats().uiQuads);
    }
    state.counters["quads"] = double(r.stats().uiQuads);
    state.counters["commands"] = double(r.stats().uiCommands);
    Runtime::Reset();
}

// "--name=1,2,3" → the numbers; the flag is removed from argv.
bool TakeSizes(int& argc, char** argv, const char* name, std::vector<int64_t>& out) {
    std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) != 0) continue;
        out.clear();
        for (const char* p = argv[i] + prefix.size(); *p;) {
            char* end = nullptr;
            long long v = std::strtoll(p, &end, 10);
            if (end == p || v <= 0) return false;
            out.push_back(v);
            p = *end == ',' ? end + 1 : end;
            if (*end && *end != ',') return false;
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        return !out.empty();
    }
    return true;
}
// A firefight's effects: `systems` emitters (sparks, dust, smoke) of up to 200 particles
// each, emitting continuously with gravity, in a steady state (every system at its cap).
std::vector<ParticleSystem*> MakeEmitters(int systems) {
    std::vector<ParticleSystem*> out;
    for (int i = 0; i < systems; ++i) {
        auto* go = GameObject::Create("Effect");
        go->transform()->SetPosition({float(i % 10) * 3.0f - 15.0f, 1, float(i / 10) * 3.0f + 5.0f});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->maxParticles = 200;
        ps->rateOverTime = 400;
        ps->startLifetime = 0.5f;
        ps->spreadAngle = 40;
        ps->gravityModifier = 1;
        ps->simulationSpace = i % 2 ? ParticleSpace::World : ParticleSpace::Local;
        ps->endColor = Color(1, 1, 1, 0);
        out.push_back(ps);
    }
    for (int f = 0; f < 60; ++f)
        for (auto* ps : out) ps->Simulate(1.0f / 60.0f);
    return out;
}

void BM_ParticleSimulate(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    auto systems = MakeEmitters(int(state.range(0)));
    int64_t live = 0;
    for (auto _ : state) {
        live = 0;
        for (auto* ps : systems) {
            ps->Simulate(1.0f / 60.0f);
            live += ps->particleCount();
        }
        benchmark::DoNotOptimize(live);
    }
    state.counters["particles"] = double(live);
    state.SetItemsProcessed(state.iterations() * live);
    Runtime::Reset();
}
BENCHMARK(BM_ParticleSimulate)->Arg(10)->Arg(40);

// The renderer's listing of the same effects for one camera: a camera-facing quad per
// particle, culled, sorted back to front with the see-through draws.
void BM_ParticleListing(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    GameObject::Create("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 2, -10});
    auto systems = MakeEmitters(int(state.range(0)));
    Renderer& r = Renderer::Get();
    for (auto _ : state) {
        r.PrepareFrame();
        benchmark::DoNotOptimize(r.stats().particles);
    }
    state.counters["quads"] = double(r.stats().particles);
    state.SetItemsProcessed(state.iterations() * r.stats().particles);
    Runtime::Reset();
}
BENCHMARK(BM_ParticleListing)->Arg(10)->Arg(40);

// Picking each pass's nearest eight of a street's point and spot lights (lamps, muzzle
// lights, weapon lights).
void BM_GatherLocalLights(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 2, -10});
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* l = GameObject::Create("Lamp")->AddComponent<Light>();
        l->type = i % 4 ? LightType::Point : LightType::Spot;
        l->range = 8;
        l->transform()->SetPosition({float(i % 2) * 12.0f - 6.0f, 4, float(i / 2) * 6.0f});
    }
    Vector4 planes[6];
    cam->FrustumPlanes(planes);
    LocalLight out[Light::kMaxLocalLights];
    for (auto _ : state) benchmark::DoNotOptimize(Light::GatherLocal(planes, cam->transform()->position(), out));
    state.SetItemsProcessed(state.iterations() * n);
    Runtime::Reset();
}
BENCHMARK(BM_GatherLocalLights)->Arg(16)->Arg(128);

}  // namespace

int main(int argc, char** argv) {
    std::vector<int64_t> widgets{g_widgets};
    if (!TakeSizes(argc, argv, "npcs", g_npcs) || !TakeSizes(argc, argv, "widgets", widgets)) {
        std::fprintf(stderr, "bench_render: sizes are positive numbers: --npcs=100,400 --widgets=2000\n");
        return 2;
    }
    for (int64_t n : g_npcs) {
        benchmark::RegisterBenchmark("BM_ListStreet", BM_ListStreet)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_StreetFrameGl", BM_StreetFrameGl)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    for (int64_t n : widgets)
        benchmark::RegisterBenchmark("BM_UIFrameWidgets", BM_UIFrameWidgets)->Arg(n)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
