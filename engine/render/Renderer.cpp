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
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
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
    pass.opaque.clear();
    pass.transparent.clear();
    if (pass.pixelRect.width <= 0 || pass.pixelRect.height <= 0) return;

    Vector3 forward = camera->transform()->forward();
    Vector4 planes[6];
    camera->FrustumPlanes(planes);
    for (MeshRenderer* mr : RenderRegistry<MeshRenderer>::Items()) {
        if (!camera->Renders(mr->gameObject()->layer)) continue;
        const Mesh* mesh = mr->mesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        Matrix4x4 model = mr->transform()->localToWorldMatrix();
        Bounds world = mesh->bounds().Transformed(model);
        if (!Camera::BoxInPlanes(planes, world)) continue;
        DrawItem item;
        item.mesh = mesh;
        item.texture = mr->ResolveTexture();
        item.model = model;
        item.color = mr->color;
        item.textureScale = mr->textureScale;
        item.unlit = mr->unlit;
        item.distance = Vector3::Dot(world.center - pass.position, forward);
        item.order = uint32_t(pass.visible.size());
        (mr->color.a < 0.999f ? pass.transparent : pass.opaque).push_back(item);
        pass.visible.push_back(mr);
    }
    // Front to back lets the depth test skip hidden pixels; see-through things need the
    // reverse so what is behind is already there to blend with.
    // (Plain sorts with a tie-break: a stable sort would allocate a buffer every frame.)
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
}

void Renderer::PrepareFrame() {
    stats_ = {};
    cameras_ = RenderRegistry<Camera>::Items();
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->creationOrder() < b->creationOrder();
    });
    passes_.resize(cameras_.size());
    for (size_t i = 0; i < cameras_.size(); ++i) {
        ListCamera(cameras_[i], passes_[i]);
        stats_.meshes += int(passes_[i].opaque.size() + passes_[i].transparent.size());
        for (const auto& list : {&passes_[i].opaque, &passes_[i].transparent})
            for (const auto& item : *list) stats_.triangles += int(item.mesh->triangleCount());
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
