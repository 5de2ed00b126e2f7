#pragma once
// The OpenGL side of the renderer (internal to engine/render). It exists only while a
// window's GL context is current; no GL header leaks from here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/GameArea.h"
#include "engine/platform/Image.h"

namespace eng {

class Mesh;
class Texture;
class UIBatch;
struct CameraPass;
struct FrameLighting;

struct FrameInput {
    int width = 0, height = 0;  // the game area's pixels: what every pass draws into
    // The window's drawable and where the game area sits in it (the rest is black bars).
    int drawableWidth = 0, drawableHeight = 0;
    GameArea area;
    const std::vector<CameraPass>* passes = nullptr;
    const FrameLighting* lighting = nullptr;
    const std::vector<const UIBatch*>* ui = nullptr;
};

class GlBackend {
public:
    // The live backend, or null (headless, or the window closed).
    static GlBackend* Active();
    // Needs a current GL 3.3 context; null with the reason in `error` otherwise.
    static std::unique_ptr<GlBackend> Create(std::string* error);
    ~GlBackend();

    // Returns the number of draw calls issued.
    int DrawFrame(const FrameInput& frame);
    // The last drawn frame, rows top to bottom; nothing before the first frame.
    std::optional<Image> ReadFrame() const;

    // Frees GPU copies of objects that are going away.
    void ForgetMesh(const Mesh& mesh);
    void ForgetTexture(const Texture& texture);

    const std::string& rendererName() const;

private:
    struct Impl;
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
