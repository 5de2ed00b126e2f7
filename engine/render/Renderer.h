#pragma once
// Renderer: the forward renderer, one system in the runtime's Render phase.
//
// Each frame it lists the enabled cameras by depth, and for each one the renderers its
// culling mask and view frustum let through (opaque ones front to back, see-through ones
// back to front); then, after every camera, the UI batches by sort order in screen
// pixels. With a window open (Window::Current()) it draws all of that with OpenGL 3.3
// into an offscreen frame that is copied to the window, so the last frame can always be
// read back for a screenshot. Without a window (headless, tests) it does the same
// listing work and makes no GL call at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace eng {

class GlBackend;
class Mesh;
class MeshRenderer;
class Texture;
class UIBatch;

// One mesh to draw, as the frame lists it.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    Matrix4x4 model;
    Color color;
    Vector2 textureScale{1, 1};
    bool unlit = false;
    float distance = 0;  // from the camera, for sorting
    uint32_t order = 0;  // listing order, breaks ties so equal distances sort the same every frame
    // Items with equal keys draw as one instanced call: the mesh, the material (texture,
    // lighting) and the winding (a mirroring scale turns it inside out). Colour, texture
    // scale and matrix travel per instance.
    uint64_t batch = 0;
};

// Draw items of one pass in drawing order, as indices into the pass's listed items (the
// items themselves stay where they were listed, so sorting moves 16 bytes, not 130).
class DrawList {
public:
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const DrawItem& operator[](size_t i) const { return (*items_)[order_[i]]; }

private:
    friend class Renderer;
    const std::vector<DrawItem>* items_ = nullptr;
    std::vector<uint32_t> order_;
};

// What one camera draws this frame.
struct CameraPass {
    Camera* camera = nullptr;
    Rect pixelRect;  // whole pixels
    Matrix4x4 view, projection;
    Vector3 position;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    std::vector<MeshRenderer*> visible;  // in listing order
    std::vector<DrawItem> items;         // in listing order
    DrawList opaque;       // grouped by batch, each batch front to back
    DrawList transparent;  // back to front (colour alpha below 1)

    // Last frame's opaque order, the starting guess for this frame's sort: a steady view
    // lists the same items, and objects move little from one frame to the next.
    std::vector<uint32_t> lastOpaque;
    uint64_t lastListing = 0;  // which renderers were listed, as a hash
    // The point and spot lights that reach this view, nearest first.
    LocalLight lights[Light::kMaxLocalLights];
    int lightCount = 0;
};

// The scene-wide light of a frame.
struct FrameLighting {
    bool hasSun = false;
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sunColor;                  // colour times intensity
    Color ambient;
    bool fog = false;
    int fogMode = 3;
    Color fogColor;
    float fogDensity = 0, fogStart = 0, fogEnd = 0;
    Color sky, horizon, ground;
};

class Renderer : public System {
public:
    // The renderer, joining the runtime on first use.
    static Renderer& Get();

    // Last slot of the Render step: other systems finish their frame's drawing data first.
    void Render() override;
    void OnReset() override;

    // ---- UI: batches drawn over the cameras, in pixels with the origin bottom-left.
    // The source is called once per frame, during Render; the batch it returns must stay
    // alive until the frame is drawn. Sources survive Runtime::Reset.
    using UIBatchSource = std::function<const UIBatch&()>;
    // Sets the main source (sort order 0), replacing the one set before; null removes it.
    void SetUIBatchSource(UIBatchSource source);
    // More sources (overlays) draw in ascending sort order, ties in the order added.
    int AddUIBatchSource(UIBatchSource source, int sortOrder = 0);
    void RemoveUIBatchSource(int token);

    // ---- the last frame
    // Writes the last drawn frame to a PNG. False, with a log line, when nothing was
    // drawn (headless runs have no GL context) or the file can't be written.
    bool Screenshot(const std::string& path);
    std::optional<Image> ReadFrame() const;

    // What the last Render listed; valid until the next frame or Runtime::Reset.
    const std::vector<CameraPass>& lastFrame() const { return passes_; }
    struct Stats {
        int cameras = 0;
        int meshes = 0;      // draw items over all cameras
        int triangles = 0;
        int uiBatches = 0;
        int uiCommands = 0;
        int uiQuads = 0;
        int drawCalls = 0;  // GL draws issued (0 without GL)
        int particles = 0;   // particle quads over all cameras (counted in meshes too)
    };
    const Stats& stats() const { return stats_; }
    const FrameLighting& lighting() const { return lighting_; }

    // Builds this frame's lists without drawing (Render calls it; tests can too).
    void PrepareFrame();

    bool hasGpu() const { return gl_ != nullptr; }
    // The GL driver's name ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty without GL.
    std::string gpuName() const;

    ~Renderer() override;

private:
    Renderer();
    void EnsureBackend();
    void ListCamera(Camera* camera, CameraPass& pass);
    void SortOpaque(CameraPass& pass, uint64_t listing);

    // Sort scratch, reused every frame.
    struct SortEntry {
        uint64_t batch;
        float distance;
        uint32_t item;
    };
    std::vector<SortEntry> sortScratch_;
    void ListParticles(Camera* camera, const Vector4 (&planes)[6], CameraPass& pass);

    struct Source {
        int token;
        int sortOrder;
        UIBatchSource fn;
    };
    std::vector<Source> sources_;
    int nextToken_ = 1;
    int mainToken_ = 0;

    std::vector<CameraPass> passes_;
    std::vector<Camera*> cameras_;
    std::vector<const UIBatch*> uiBatches_;
    FrameLighting lighting_;
    Stats stats_;

    std::unique_ptr<GlBackend> gl_;
    bool glFailed_ = false;
    int closingToken_ = 0;
};

}  // namespace eng
