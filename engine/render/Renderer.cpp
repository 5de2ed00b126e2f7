#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"

namespace eng {

Renderer& Renderer::Get() {
    // Never destroyed: objects torn down at exit may still ask for it.
    static Renderer* renderer = [] {
        auto* r = new Renderer();
        Runtime::Get().Install(SystemSlot::Renderer, r);
        return r;
    }();
    return *renderer;
}

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (closingToken_) Window::RemoveClosingListener(closingToken_);
}

std::string Renderer::gpuName() const { return gl_ ? gl_->rendererName() : std::string(); }

void Renderer::OnReset() {
    passes_.clear();
    cameras_.clear();
    uiBatches_.clear();
    stats_ = {};
    RenderSettings::Reset();
}

// ---- UI sources ---------------------------------------------------------------------------

void Renderer::SetUIBatchSource(UIBatchSource source) {
    if (mainToken_) RemoveUIBatchSource(mainToken_);
    mainToken_ = source ? AddUIBatchSource(std::move(source), 0) : 0;
}

int Renderer::AddUIBatchSource(UIBatchSource source, int sortOrder) {
    if (!source) return 0;
    int token = nextToken_++;
    // Insert after every source of the same or a lower order, so ties keep their order.
    auto at = std::upper_bound(sources_.begin(), sources_.end(), sortOrder,
                               [](int order, const Source& s) { return order < s.sortOrder; });
    sources_.insert(at, Source{token, sortOrder, std::move(source)});
    return token;
}

void Renderer::RemoveUIBatchSource(int token) {
    sources_.erase(std::remove_if(sources_.begin(), sources_.end(), [token](const Source& s) { return s.token == token; }),
                   sources_.end());
    if (token == mainToken_) mainToken_ = 0;
}

// ---- the frame ----------------------------------------------------------------------------

void Renderer::EnsureBackend() {
    if (gl_ || glFailed_ || !Window::Current()) return;
    std::string error;
    gl_ = GlBackend::Create(&error);
    if (!gl_) {
        glFailed_ = true;  // one line, not one per frame; the frame goes on without drawing
        Log::Line("Renderer: no GL drawing: " + error);
        return;
    }
    Log::Line("Renderer: drawing with " + gl_->rendererName());
    if (!closingToken_)
        closingToken_ = Window::AddClosingListener([this] {
            // The context is still current: the backend can free what it made.
            gl_.reset();
            glFailed_ = false;
        });
}

namespace {

// Mesh, then material, then winding: the state a draw call changes, most costly first.
uint64_t BatchKey(const Mesh* mesh, const Texture* texture, bool unlit, const Matrix4x4& model) {
    const float(&m)[4][4] = model.m;
    float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) - m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
    return uint64_t(mesh->id()) << 32 | uint64_t(texture ? texture->id() & 0x3fffffffu : 0) << 2 |
           uint64_t(unlit) << 1 | uint64_t(det < 0);
}

bool SeeThrough(const Color& c) { return c.a < 0.999f; }

// Insertion sort that gives up (false) once it has shifted more than `budget` entries, so
// an order that is only a little off costs one pass and a shuffled one falls back.
template <class Entry, class Less>
bool NearlySortedSort(std::vector<Entry>& v, size_t budget, Less less) {
    size_t shifted = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (!less(v[i], v[i - 1])) continue;
        auto e = v[i];
        size_t j = i;
        do {
            v[j] = v[j - 1];
            --j;
            if (++shifted > budget) {
                v[j] = e;
                return false;
            }
        } while (j > 0 && less(e, v[j - 1]));
        v[j] = e;
    }
    return true;
}

}  // namespace

void Renderer::ListCamera(Camera* camera, CameraPass& pass) {
    Rect r = camera->pixelRect();
    // Whole pixels, so neighbouring viewports neither overlap nor leave a gap.
    float x0 = std::round(r.x), y0 = std::round(r.y);
    pass.camera = camera;
    pass.pixelRect = {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
    pass.view = camera->worldToCameraMatrix();
    pass.projection = camera->projectionMatrix();
    pass.position = camera->transform()->position();
    pass.clearFlags = camera->clearFlags;
    pass.backgroundColor = camera->backgroundColor;
    pass.visible.clear();
    pass.items.clear();
    pass.opaque.items_ = &pass.items;
    pass.opaque.order_.clear();
    pass.transparent.items_ = &pass.items;
    pass.transparent.order_.clear();
    pass.lightCount = 0;
    if (pass.pixelRect.width <= 0 || pass.pixelRect.height <= 0) return;

    Vector3 forward = camera->transform()->forward();
    Vector4 planes[6];
    camera->FrustumPlanes(planes);
    uint64_t listing = 0;
    pass.lightCount = Light::GatherLocal(planes, pass.position, pass.lights);
    for (MeshRenderer* mr : RenderRegistry<MeshRenderer>::Items()) {
        if (!camera->Renders(mr->gameObject()->layer)) continue;
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        Matrix4x4 model = mr->transform()->localToWorldMatrix();
        Bounds world = mesh->bounds().Transformed(model);
        if (!Camera::BoxInPlanes(planes, world)) continue;
        DrawItem& item = pass.items.emplace_back();
        item.mesh = mesh;
        item.texture = mr->ResolveTexture();
        item.model = model;
        item.color = mr->color;
        item.textureScale = mr->textureScale;
        item.unlit = mr->unlit;
        item.distance = Vector3::Dot(world.center - pass.position, forward);
        item.order = uint32_t(pass.visible.size());
        item.batch = BatchKey(mesh, item.texture, item.unlit, model);
        (SeeThrough(mr->color) ? pass.transparent.order_ : pass.opaque.order_).push_back(item.order);
        pass.visible.push_back(mr);
        listing = (listing ^ reinterpret_cast<uintptr_t>(mr)) * 0x100000001b3ull;
    }
    SortOpaque(pass, listing);
    ListParticles(camera, planes, pass);
    // See-through things draw back to front, so what is behind is already there to blend
    // with; neighbours that share a batch still draw as one call.
    auto& see = pass.transparent.order_;
    std::sort(see.begin(), see.end(), [&items = pass.items](uint32_t a, uint32_t b) {
        return items[a].distance != items[b].distance ? items[a].distance > items[b].distance : a < b;
    });
}

// Opaque draws go by batch, so each batch is one draw call; inside a batch front to back,
// which lets the depth test skip hidden pixels. The sort starts from last frame's order:
// in a steady view that is one cheap pass instead of a full sort.
void Renderer::SortOpaque(CameraPass& pass, uint64_t listing) {
    auto& order = pass.opaque.order_;
    auto less = [](const SortEntry& a, const SortEntry& b) {
        if (a.batch != b.batch) return a.batch < b.batch;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.item < b.item;
    };
    auto& v = sortScratch_;
    v.clear();
    bool warm = listing == pass.lastListing && pass.lastOpaque.size() == order.size();
    if (warm) {
        // Same renderers as last frame, listed in the same order: last frame's order is a
        // permutation of this frame's opaque items unless one turned see-through (or back).
        for (uint32_t i : pass.lastOpaque)
            if (i >= pass.items.size() || SeeThrough(pass.items[i].color)) {
                warm = false;
                break;
            }
    }
    if (warm) {
        for (uint32_t i : pass.lastOpaque) v.push_back({pass.items[i].batch, pass.items[i].distance, i});
        warm = NearlySortedSort(v, 4 * v.size() + 64, less);
    }
    if (!warm) {
        v.clear();
        for (uint32_t i : order) v.push_back({pass.items[i].batch, pass.items[i].distance, i});
        std::sort(v.begin(), v.end(), less);
    }
    for (size_t k = 0; k < v.size(); ++k) order[k] = v[k].item;
    pass.lastOpaque = order;
    pass.lastListing = listing;
}

// Every live particle is a camera-facing quad among the see-through draws: sorted back to
// front with the rest, and neighbours that share a texture draw as one batch.
void Renderer::ListParticles(Camera* camera, const Vector4 (&planes)[6], CameraPass& pass) {
    const Mesh* quad = Mesh::Primitive(PrimitiveType::Quad).get();
    Quaternion facing = camera->transform()->rotation();
    Vector3 forward = camera->transform()->forward();
    for (ParticleSystem* ps : RenderRegistry<ParticleSystem>::Items()) {
        int n = ps->particleCount();
        if (n == 0 || !camera->Renders(ps->gameObject()->layer)) continue;
        const Texture* texture = ps->ResolveTexture();
        bool local = ps->simulationSpace == ParticleSpace::Local;
        Matrix4x4 toWorld = local ? ps->transform()->localToWorldMatrix() : Matrix4x4::identity();
        for (int i = 0; i < n; ++i) {
            float size = ps->SizeOf(i);
            if (size <= 0) continue;
            Vector3 p = ps->particle(i).position;
            if (local) p = toWorld.MultiplyPoint3x4(p);
            if (!Camera::BoxInPlanes(planes, Bounds(p, Vector3::one() * size))) continue;
            DrawItem& item = pass.items.emplace_back();
            item.mesh = quad;
            item.texture = texture;
            item.model = Matrix4x4::TRS(p, facing, Vector3::one() * size);
            item.color = ps->ColorOf(i);
            item.unlit = !ps->lit;
            item.distance = Vector3::Dot(p - pass.position, forward);
            item.order = uint32_t(pass.items.size() - 1);
            item.batch = BatchKey(quad, texture, item.unlit, item.model);
            pass.transparent.order_.push_back(item.order);
            ++stats_.particles;
        }
    }
}

void Renderer::PrepareFrame() {
    stats_ = {};
    cameras_.assign(RenderRegistry<Camera>::Items().begin(), RenderRegistry<Camera>::Items().end());
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->creationOrder() < b->creationOrder();
    });
    passes_.resize(cameras_.size());
    for (size_t i = 0; i < cameras_.size(); ++i) {
        ListCamera(cameras_[i], passes_[i]);
        stats_.meshes += int(passes_[i].opaque.size() + passes_[i].transparent.size());
        for (const DrawItem& item : passes_[i].items) stats_.triangles += int(item.mesh->triangleCount());
    }
    stats_.cameras = int(cameras_.size());

    FrameLighting& l = lighting_;
    Light* sun = Light::Sun();
    l.hasSun = sun != nullptr;
    if (sun) {
        l.sunDirection = sun->transform()->forward();
        l.sunColor = sun->color * sun->intensity;
    }
    l.ambient = RenderSettings::ambientLight;
    l.fog = RenderSettings::fog;
    l.fogMode = int(RenderSettings::fogMode);
    l.fogColor = RenderSettings::fogColor;
    l.fogDensity = RenderSettings::fogDensity;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;
    l.sky = RenderSettings::skyColor;
    l.horizon = RenderSettings::horizonColor;
    l.ground = RenderSettings::groundColor;

    uiBatches_.clear();
    for (const auto& s : sources_) {
        const UIBatch& batch = s.fn();
        uiBatches_.push_back(&batch);
        stats_.uiCommands += int(batch.commands.size());
        stats_.uiQuads += int(batch.indices.size() / 6);
    }
    stats_.uiBatches = int(uiBatches_.size());
}

void Renderer::Render() {
    EnsureBackend();
    PrepareFrame();
    if (!gl_) return;
    FrameInput in;
    in.width = Screen::width();
    in.height = Screen::height();
    if (Window* w = Window::Current()) {
        in.drawableWidth = w->Width();
        in.drawableHeight = w->Height();
        in.area = w->gameArea();
    }
    in.passes = &passes_;
    in.lighting = &lighting_;
    in.ui = &uiBatches_;
    stats_.drawCalls = gl_->DrawFrame(in);
}

// ---- read back ----------------------------------------------------------------------------

std::optional<Image> Renderer::ReadFrame() const {
    if (!gl_) return std::nullopt;
    return gl_->ReadFrame();
}

bool Renderer::Screenshot(const std::string& path) {
    if (!gl_) {
        Log::Line("Screenshot " + path + " not written: nothing was drawn (headless runs have no GL context)");
        return false;
    }
    auto image = gl_->ReadFrame();
    if (!image) {
        Log::Line("Screenshot " + path + " not written: no frame has been drawn yet");
        return false;
    }
    if (!WritePng(path, *image)) return false;
    Log::Line("Screenshot written to " + path + " (" + std::to_string(image->width) + "x" +
              std::to_string(image->height) + ")");
    return true;
}

}  // namespace eng
