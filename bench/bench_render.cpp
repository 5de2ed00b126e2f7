// CPU side of the renderer with the null backend (no GL context): what a frame costs
// before any GPU work. A 60 fps frame has 16.7 ms for everything; the UI should take a
// small slice of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"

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

}  // namespace

BENCHMARK_MAIN();
