/*
 * Draws frames with OpenGL 3.3 into an offscreen framebuffer and copies them to the window.
 * DrawFrame sizes the target, runs DrawPass for each camera pass (clear or sky, then opaque, then
 * transparent meshes), puts the UI batches on top and blits the result; ReadFrame reads the same
 * offscreen copy back. GPU names and upload versions are kept in the Mesh and Texture objects,
 * stamped with the backend's epoch, and are created or refreshed when the object is drawn.
 * Creating, drawing and destroying all need the GL context to be current.
 */
#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"

namespace eng {
namespace {

// Not an owner: Create points it at the newest backend, and the destructor clears it if it still
// points at the one being destroyed.
GlBackend* g_active = nullptr;
// Bumped per backend: texture names from an earlier context are stale, not ours to use.
uint64_t g_epoch = 0;

// ---- shaders ------------------------------------------------------------------------------

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance (see Instance below).
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMat;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec2 iUvScale;
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vNormal;
out vec2 vUv;
out float vDist;
flat out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec4 eye = uView * world;
    vWorld = world.xyz;
    gl_Position = uProj * eye;
    vNormal = iNormalMat * aNormal;
    vUv = aUv * iUvScale;
    vDist = length(eye.xyz);
    vColor = iColor;
}
)";

// Lights in world space, then mixes in fog by distance from the eye. A local light at half its
// range has x = 0.5 and a falloff of (1 - 0.25) squared, about 0.56; at full range it reaches 0.
// Between a spot's outer and inner cosine a smoothstep fades the cone's edge. The fog factor f is
// the share of the surface colour that remains: linear fog from 10 to 50 leaves 0.5 at distance
// 30. Fog applies to unlit surfaces too, and alpha is left alone.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in float vDist;
flat in vec4 vColor;  // flat: exactly the instance's colour, not an interpolation of it
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uUnlit;
uniform int uFogMode;   // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
// Point and spot lights (Light::GatherLocal): position and range; colour times intensity
// and the cone's inner cosine; the cone's axis and outer cosine (-1: a point light).
const int kMaxLights = 8;
uniform int uLightCount;
uniform vec4 uLightPos[kMaxLights];
uniform vec4 uLightColor[kMaxLights];
uniform vec4 uLightDir[kMaxLights];
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTex, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        // Lambert: light on the faces turned towards the sun, ambient everywhere.
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            // The curves of Light::RangeFalloff and Light::SpotFalloff.
            float x = dist / uLightPos[i].w;
            float f = clamp(1.0 - x * x, 0.0, 1.0);
            f *= f;
            if (uLightDir[i].w > -1.0) {
                float c = dot(-l, uLightDir[i].xyz);
                float t = clamp((c - uLightDir[i].w) / max(uLightColor[i].w - uLightDir[i].w, 1e-4), 0.0, 1.0);
                f *= t * t * (3.0 - 2.0 * t);
            }
            light += uLightColor[i].rgb * (f * max(dot(n, l), 0.0));
        }
        rgb = base.rgb * light;
    }
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - vDist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * vDist);
    else if (uFogMode == 3) { float d = uFogParams.x * vDist; f = exp(-d * d); }
    fragColor = vec4(mix(uFogColor, rgb, f), base.a);
}
)";

// One triangle over the viewport; the direction through each pixel picks the sky colour.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes; after the divide by w, their difference is
// the view direction. The exponents below 1 make the colour leave the horizon quickly: at dir.y =
// 0.25 the square root already gives an even mix of horizon and sky.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 n = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 f = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(f.xyz / f.w - n.xyz / n.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.5)) : mix(uHorizon, uGround, pow(-dir.y, 0.3));
    fragColor = vec4(c, 1.0);
}
)";

// Turns pixels into clip space: on a screen 800 wide, x = 0 becomes -1 and x = 400 becomes 0. y is
// not flipped, so 0 is the bottom row, which matches the scissor rectangles set in DrawUi.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Atlas textures are swizzled to (1, 1, 1, coverage), so one shader serves both kinds.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

// Returns 0 on failure with the driver's log in `error`, after deleting the shader, so the caller
// has nothing to free. A log longer than the buffer is cut off.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        // The vertex shader compiled before this one failed, so it has to be released here.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is only marked for deletion; it goes away with the program.
    // Deleting before the status check covers both outcomes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The 3x3 that turns normals with the model: inverse transpose of its upper-left part.
void NormalMatrix(const Matrix4x4& m, float out[9], float& det) {
    // The matrix is stored as m[column][row], so a, b, c are the first row.
    float a = m.m[0][0], b = m.m[1][0], c = m.m[2][0];
    float d = m.m[0][1], e = m.m[1][1], f = m.m[2][1];
    float g = m.m[0][2], h = m.m[1][2], i = m.m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    det = a * A + b * B + c * C;
    // A scale of (2, 1, 1) has determinant 2 and cofactors 1, 2, 2 on the diagonal, which gives
    // (0.5, 1, 1): normals shrink along the stretched axis. A model flattened to almost no volume
    // gets a zero matrix instead of a division by almost zero.
    float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // inverse = adjugate / det; its transpose is the cofactor matrix / det. Column-major.
    const float cof[9] = {A, B, C, D, E, F, G, H, I};  // row-major cofactors
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = cof[row * 3 + col] * s;
}

// What one instance of a batch carries; attribute locations 3 to 11 of the mesh shader.
struct Instance {
    // Byte offsets are 0 for model, 64 for normal, 100 for color and 116 for uvScale.
    // PointInstances uses offsetof, so fields may move, but their sizes have to match the shader's
    // inputs.
    float model[16];
    float normal[9];
    float color[4];
    float uvScale[2];
    // Fills the 31 floats above up to 32.
    float pad;
};
static_assert(sizeof(Instance) == 128, "Instance is read as 32 floats");
// A matrix input takes one location per column: the mat4 uses 3 to 6, the mat3 7 to 9, then come
// the colour at 10 and the texture scale at 11.
constexpr GLuint kInstanceFirstAttrib = 3, kInstanceAttribs = 9;

// `id` stays 0 until the program links, and `failed` records that linking was tried in vain. The
// locations have no value before a successful link, so read them only after EnsureMeshProgram has
// returned true. The two structs below follow the same rule.
struct MeshProgram {
    GLuint id = 0;
    bool failed = false;
    GLint view, proj, tex, sunDir, sunColor, ambient, unlit, fogMode, fogColor, fogParams, lightCount, lightPos,
        lightColor, lightDir;
};

struct SkyProgram {
    GLuint id = 0;
    bool failed = false;
    GLint invViewProj, sky, horizon, ground;
};

struct UiProgram {
    GLuint id = 0;
    bool failed = false;
    GLint screen, tex;
};

}  // namespace

// Holds the GL objects the backend itself owns and the buffers it reuses from frame to frame.
// Objects that belong to one mesh or texture are not listed here; their names sit in the Mesh or
// Texture.
struct GlBackend::Impl {
    std::string name;
    // Compared with the glEpoch_ of a mesh or texture to tell whether its GL names belong to this
    // context.
    uint64_t epoch = 0;
    MeshProgram mesh;
    SkyProgram sky;
    UiProgram ui;
    // The core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes, as for the sky.
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // One white texel, bound where there is no usable texture, so that the shader's multiplication
    // leaves the colour unchanged.
    GLuint white = 0;
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // Size of the current storage; 0 x 0 makes the first EnsureTarget call allocate.
    int fboWidth = 0, fboHeight = 0;
    // True while the offscreen buffer holds a finished frame that ReadFrame may return.
    bool drewFrame = false;
    int drawCalls = 0;  // this frame's
    GLuint instanceVbo = 0;
    std::vector<Instance> instances;  // a pass's, uploaded at once
    std::vector<float> scratch;       // interleaved vertices while uploading
    std::vector<uint8_t> rowScratch; // flipped picture rows while uploading

    ~Impl();
    bool Init(std::string& error);
    // Programs are linked on first use, so a first frame that shows no mesh or sky (a
    // black gate scene, a loading picture) does not wait for the driver to compile them.
    // False, with one log line, when the program does not link.
    bool EnsureMeshProgram();
    bool EnsureSkyProgram();
    bool EnsureUiProgram();
    void EnsureTarget(int w, int h);
    // Binds the mesh's vertex array, uploading first when needed; false when it has nothing to draw.
    bool Upload(const Mesh& m);
    void PointInstances(size_t first);
    void BindTexture(const Texture* t);
    void UploadPicture(const Texture& t);
    void UploadAtlas(const Texture& t);
    void DrawPass(const CameraPass& pass, const FrameLighting& light);
    void AddInstances(const DrawList& list);
    void DrawBatches(const DrawList& list, size_t firstInstance);
    void SetLocalLights(const CameraPass& pass);
    void DrawUi(const UIBatch& batch, int w, int h);
};

GlBackend::Impl::~Impl() {
    // Mesh buffers go with the context (their epoch tells the next backend they are stale).
    GLuint buffers[3] = {uiVbo, uiIbo, instanceVbo};
    // Needs the context these names came from to be current. GlBackend's destructor body runs
    // first, so the backend is no longer active by now.
    glDeleteBuffers(3, buffers);
    GLuint vaos[2] = {emptyVao, uiVao};
    glDeleteVertexArrays(2, vaos);
    glDeleteTextures(1, &white);
    glDeleteFramebuffers(1, &fbo);
    GLuint rbs[2] = {colorRb, depthRb};
    glDeleteRenderbuffers(2, rbs);
    for (GLuint p : {mesh.id, sky.id, ui.id})
        if (p) glDeleteProgram(p);
}

bool GlBackend::Impl::Init(std::string& error) {
    // epoxy reports major * 10 + minor, so 33 means 3.3, the version the shaders ask for.
    if (epoxy_gl_version() < 33) {
        error = "the GL context is older than 3.3 (" + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    name = std::string(renderer ? renderer : "unknown GL") + ", " + (version ? version : "");

    glGenVertexArrays(1, &emptyVao);
    // Has to exist before any mesh is uploaded, because PointInstances ties the mesh's vertex
    // array to this buffer.
    glGenBuffers(1, &instanceVbo);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    // The vertex array remembers the index buffer and the attribute pointers set while it is
    // bound, so DrawUi need not repeat them.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    static_assert(sizeof(UIVertex) == 32, "UIVertex is read as 2 + 2 + 4 floats");
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, color)));
    glBindVertexArray(0);

    const uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colorRb);
    glGenRenderbuffers(1, &depthRb);
    // GL holds an error flag until it is read, so this one check covers the setup calls above.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

namespace {
// Gives -1 for a uniform the driver dropped as unused; glUniform calls ignore that location, so no
// caller has to test for it.
GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
}  // namespace

bool GlBackend::Impl::EnsureMeshProgram() {
    // A failed link is remembered, so later frames neither compile again nor repeat the log line.
    if (mesh.id || mesh.failed) return mesh.id != 0;
    std::string error;
    mesh.id = Link(kMeshVs, kMeshFs, error);
    if (!mesh.id) {
        mesh.failed = true;
        Log::Line("Renderer: meshes are not drawn: " + error);
        return false;
    }
    mesh.view = U(mesh.id, "uView");
    mesh.proj = U(mesh.id, "uProj");
    mesh.tex = U(mesh.id, "uTex");
    mesh.sunDir = U(mesh.id, "uSunDir");
    mesh.sunColor = U(mesh.id, "uSunColor");
    mesh.ambient = U(mesh.id, "uAmbient");
    mesh.unlit = U(mesh.id, "uUnlit");
    mesh.fogMode = U(mesh.id, "uFogMode");
    mesh.fogColor = U(mesh.id, "uFogColor");
    mesh.fogParams = U(mesh.id, "uFogParams");
    mesh.lightCount = U(mesh.id, "uLightCount");
    mesh.lightPos = U(mesh.id, "uLightPos");
    mesh.lightColor = U(mesh.id, "uLightColor");
    mesh.lightDir = U(mesh.id, "uLightDir");
    return true;
}

// Links once, like the mesh program. After a failure, DrawPass still clears depth and draws the
// meshes over whatever colour is already there.
bool GlBackend::Impl::EnsureSkyProgram() {
    if (sky.id || sky.failed) return sky.id != 0;
    std::string error;
    sky.id = Link(kSkyVs, kSkyFs, error);
    if (!sky.id) {
        sky.failed = true;
        Log::Line("Renderer: the sky is not drawn: " + error);
        return false;
    }
    sky.invViewProj = U(sky.id, "uInvViewProj");
    sky.sky = U(sky.id, "uSky");
    sky.horizon = U(sky.id, "uHorizon");
    sky.ground = U(sky.id, "uGround");
    return true;
}

// Links once, too. After a failure DrawFrame leaves out the UI batches but still shows the camera
// passes.
bool GlBackend::Impl::EnsureUiProgram() {
    if (ui.id || ui.failed) return ui.id != 0;
    std::string error;
    ui.id = Link(kUiVs, kUiFs, error);
    if (!ui.id) {
        ui.failed = true;
        Log::Line("Renderer: the interface is not drawn: " + error);
        return false;
    }
    ui.screen = U(ui.id, "uScreen");
    ui.tex = U(ui.id, "uTex");
    return true;
}

void GlBackend::Impl::EnsureTarget(int w, int h) {
    // The storage is kept while the size stays the same. The framebuffer is not bound on this
    // path, so DrawFrame binds it itself.
    if (w == fboWidth && h == fboHeight) return;
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Line("Renderer: the offscreen frame " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    // Recorded even when the framebuffer is incomplete, so the message appears once per size and
    // not in every frame.
    fboWidth = w;
    fboHeight = h;
    drewFrame = false;  // the old frame is gone with the old storage
}

bool GlBackend::Impl::Upload(const Mesh& m) {
    // A new mesh, or one whose names come from an earlier context, gets fresh objects. The GL
    // fields are written through a const Mesh because they are a cache, not part of its geometry.
    if (m.glEpoch_ != epoch || !m.glVao_) {
        glGenVertexArrays(1, &m.glVao_);
        glGenBuffers(1, &m.glVbo_);
        glGenBuffers(1, &m.glIbo_);
        m.glEpoch_ = epoch;
        // 0 stands for nothing uploaded and makes the version test below fail, which relies on
        // version() being different from 0.
        m.uploadedVersion_ = 0;
        glBindVertexArray(m.glVao_);
        glBindBuffer(GL_ARRAY_BUFFER, m.glVbo_);
        // Index buffer binding is part of the vertex array, so it must follow glBindVertexArray.
        // From then on, binding the array is enough to draw with these indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo_);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        for (GLuint a = kInstanceFirstAttrib; a < kInstanceFirstAttrib + kInstanceAttribs; ++a) {
            glEnableVertexAttribArray(a);
            // A divisor of 1 advances the attribute once per instance and not once per vertex.
            glVertexAttribDivisor(a, 1);
        }
        PointInstances(0);
    } else {
        glBindVertexArray(m.glVao_);
    }
    // The buffers are current, so only the index count matters; a mesh without triangles gives
    // false and DrawBatches skips it.
    if (m.uploadedVersion_ == m.version()) return m.glIndexCount_ > 0;
    const auto& p = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.uv();
    // Eight floats per vertex: position at 0, normal at 3, UV at 6, the same offsets as in the
    // attribute pointers above.
    scratch.resize(p.size() * 8);
    for (size_t i = 0; i < p.size(); ++i) {
        float* v = &scratch[i * 8];
        // Normals and UVs may be shorter than the positions; vertices beyond their end get an
        // upward normal and a default UV.
        Vector3 nn = i < n.size() ? n[i] : Vector3::up();
        Vector2 tt = i < t.size() ? t[i] : Vector2{};
        v[0] = p[i].x; v[1] = p[i].y; v[2] = p[i].z;
        v[3] = nn.x; v[4] = nn.y; v[5] = nn.z;
        v[6] = tt.x; v[7] = tt.y;
    }
    // Needed again because PointInstances leaves the instance buffer bound here, and the vertices
    // would overwrite it. The index data needs no rebinding: the mesh's vertex array is bound.
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(float)), scratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.triangles().size() * sizeof(uint32_t)), m.triangles().data(),
                 GL_STATIC_DRAW);
    m.glIndexCount_ = int(m.triangles().size());
    m.uploadedVersion_ = m.version();
    return m.glIndexCount_ > 0;
}

// Points the bound vertex array's instance attributes at instance `first` of the pass's
// buffer (GL 3.3 has no base instance, so each batch moves the pointers instead).
void GlBackend::Impl::PointInstances(size_t first) {
    // Each pointer call records the buffer bound at that moment, so this has to come first. It
    // also leaves GL_ARRAY_BUFFER changed for the caller.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    // For instance 5 the base is 5 * 128 = 640 bytes, so its colour is read from byte 740.
    auto at = [first](size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kInstanceFirstAttrib + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kInstanceFirstAttrib + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + c * 12));
    glVertexAttribPointer(kInstanceFirstAttrib + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(kInstanceFirstAttrib + 8, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uvScale)));
}

void GlBackend::Impl::UploadPicture(const Texture& t) {
    const Image& img = t.image_;
    // Bottom row first, so v = 0 is the bottom of the picture.
    size_t row = size_t(img.width) * 4;
    // Row 0 of the upload is the last picture row: with a height of 3, rows 0, 1, 2 come from 2,
    // 1, 0. BindTexture has already checked that the image is valid and has bound the texture.
    rowScratch.resize(row * size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&rowScratch[size_t(y) * row], &img.rgba[size_t(img.height - 1 - y) * row], row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rowScratch.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    bool point = t.filter == Texture::Filter::Point;
    // Mipmaps were just built, so both filters use them when shrinking; Point takes the nearest
    // texel of the nearest level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Any value other than 0 marks a picture as uploaded. BindTexture then leaves it alone, so
    // filter and wrap are applied only here.
    t.uploadedVersion_ = 1;
    // Empties the vector but keeps its memory for the next picture.
    rowScratch.clear();
}

void GlBackend::Impl::UploadAtlas(const Texture& t) {
    GlyphAtlas& atlas = *t.atlas_;
    // Atlas rows hold one byte per pixel, so with GL's default alignment of 4 a width that is not
    // a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    auto dirty = atlas.DirtyRows();
    // Only the height is compared, so an atlas has to keep its width. With a width of 512 and
    // dirty rows 10 to 14 (end excluded), the branch below sends 4 rows starting at byte 5120.
    if (t.uploadedHeight_ == atlas.Height() && t.uploadedVersion_ != 0) {
        // Same size: only the rows new glyphs landed on.
        if (dirty.end > dirty.begin)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirty.begin, atlas.Width(), dirty.end - dirty.begin, GL_RED,
                            GL_UNSIGNED_BYTE, atlas.Pixels().data() + size_t(dirty.begin) * size_t(atlas.Width()));
    } else {
        // First upload or a grown atlas: the storage is replaced, so every row is sent whatever
        // the dirty range says.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
        // Sampling gives white with the coverage as alpha, so the vertex colour tints the glyph.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        bool point = t.filter == Texture::Filter::Point;
        // There are no mipmaps for an atlas, so the filter must not ask for them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t.uploadedHeight_ = atlas.Height();
    }
    // Comes after the upload, since clearing first would lose the rows still to be sent. Together
    // with the version stored below it makes the next bind cheap.
    atlas.ClearDirty();
    t.uploadedVersion_ = atlas.Version();
}

void GlBackend::Impl::BindTexture(const Texture* t) {
    glActiveTexture(GL_TEXTURE0);
    // No texture, a picture without valid pixels and an atlas that holds no pixels yet are all
    // drawn with the white texel.
    if (!t || (!t->atlas_ && !t->image_.Valid()) || (t->atlas_ && t->atlas_->Pixels().empty())) {
        glBindTexture(GL_TEXTURE_2D, white);
        return;
    }
    // A name from an earlier context may belong to something else in this one, so it is replaced
    // and not deleted. Resetting the version and height forces a complete upload.
    if (t->glEpoch_ != epoch || !t->glName_) {
        glGenTextures(1, &t->glName_);
        t->glEpoch_ = epoch;
        t->uploadedVersion_ = 0;
        t->uploadedHeight_ = 0;
    }
    // Has to come before the uploads, which act on whichever texture is bound.
    glBindTexture(GL_TEXTURE_2D, t->glName_);
    if (t->atlas_) {
        // Glyphs may have been added since the last draw, so an atlas is compared at each bind,
        // while a picture is sent once.
        if (t->uploadedVersion_ != t->atlas_->Version()) UploadAtlas(*t);
    } else if (t->uploadedVersion_ == 0) {
        UploadPicture(*t);
    }
}

void GlBackend::Impl::AddInstances(const DrawList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        // Adds exactly one instance per item in list order, even for a mesh that turns out to be
        // empty. DrawBatches relies on this to find an item's instance by its position.
        Instance& in = instances.emplace_back();
        std::memcpy(in.model, item.model.data(), sizeof in.model);
        float det = 1;
        NormalMatrix(item.model, in.normal, det);
        in.color[0] = item.color.r;
        in.color[1] = item.color.g;
        in.color[2] = item.color.b;
        in.color[3] = item.color.a;
        in.uvScale[0] = item.textureScale.x;
        in.uvScale[1] = item.textureScale.y;
        in.pad = 0;
    }
}

// One instanced draw per run of items that share a batch key.
void GlBackend::Impl::DrawBatches(const DrawList& list, size_t firstInstance) {
    // Only neighbours are joined: keys 4, 4, 6, 4 give three draws, over instances 0 to 1, then 2,
    // then 3. The list's order is kept, which matters for transparent items. Mesh, texture and
    // unlit flag come from the first item, so items with equal keys have to share them.
    for (size_t i = 0, n = list.size(); i < n;) {
        const DrawItem& first = list[i];
        size_t end = i + 1;
        while (end < n && list[end].batch == first.batch) ++end;
        if (Upload(*first.mesh)) {
            // A mirroring scale turns the winding inside out (the key's lowest bit).
            glFrontFace(first.batch & 1 ? GL_CCW : GL_CW);
            glUniform1i(mesh.unlit, first.unlit ? 1 : 0);
            BindTexture(first.texture);
            glBindVertexArray(first.mesh->glVao_);
            // Acts on the vertex array bound just above. The position in the list is added to
            // where the list starts in the pass's buffer.
            PointInstances(firstInstance + i);
            glDrawElementsInstanced(GL_TRIANGLES, first.mesh->glIndexCount_, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(end - i));
            ++drawCalls;
        }
        i = end;
    }
}

void GlBackend::Impl::SetLocalLights(const CameraPass& pass) {
    // Must not exceed kMaxLights in the mesh shader, which sizes the uniform arrays filled here.
    constexpr int kMax = Light::kMaxLocalLights;
    float pos[kMax * 4], color[kMax * 4], dir[kMax * 4];
    int n = std::clamp(pass.lightCount, 0, kMax);
    for (int i = 0; i < n; ++i) {
        const LocalLight& l = pass.lights[i];
        float* p = &pos[i * 4];
        float* c = &color[i * 4];
        float* d = &dir[i * 4];
        // The shader divides by the range, so a range of 0 is raised to a tiny positive one.
        p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = std::max(l.range, 1e-3f);
        c[0] = l.color.r, c[1] = l.color.g, c[2] = l.color.b, c[3] = l.cosInner;
        d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.cosOuter;
    }
    glUniform1i(mesh.lightCount, n);
    // With a count of 0 the shader's loop does not run, so values left over from another pass are
    // not read.
    if (n == 0) return;
    glUniform4fv(mesh.lightPos, n, pos);
    glUniform4fv(mesh.lightColor, n, color);
    glUniform4fv(mesh.lightDir, n, dir);
}

void GlBackend::Impl::DrawPass(const CameraPass& pass, const FrameLighting& light) {
    const Rect& r = pass.pixelRect;
    // A pass without area leaves the target untouched, its clear included.
    if (r.width <= 0 || r.height <= 0) return;
    glViewport(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    // glClear ignores the viewport, so the scissor confines the clears below to this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(r.x), GLint(r.y), GLsizei(r.width), GLsizei(r.height));
    // glClear obeys the depth mask, so depth writes have to be on before the clears below.
    glDepthMask(GL_TRUE);
    switch (pass.clearFlags) {
        case CameraClearFlags::Skybox: {
            glClear(GL_DEPTH_BUFFER_BIT);
            if (!EnsureSkyProgram()) break;
            // With the depth test off nothing is written to depth either, so the sky stays behind
            // the meshes drawn after it.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            // The sky triangle runs (-1,-1), (3,-1), (-1,3), which is counter-clockwise, and would
            // be culled under the clockwise front faces used for meshes.
            glDisable(GL_CULL_FACE);
            glUseProgram(sky.id);
            // Takes clip space back to world space, so the shader can tell which way each pixel
            // looks.
            Matrix4x4 inv = (pass.projection * pass.view).inverse();
            glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, inv.data());
            glUniform3f(sky.sky, light.sky.r, light.sky.g, light.sky.b);
            glUniform3f(sky.horizon, light.horizon.r, light.horizon.g, light.horizon.b);
            glUniform3f(sky.ground, light.ground.r, light.ground.g, light.ground.b);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++drawCalls;
            break;
        }
        case CameraClearFlags::SolidColor:
            glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // A pass with nothing to draw ends after its clear or sky and does not cause the mesh program
    // to be linked.
    if ((pass.opaque.empty() && pass.transparent.empty()) || !EnsureMeshProgram()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The uniform calls that follow, including those in SetLocalLights and DrawBatches, write to
    // the program in use, so this comes before them.
    glUseProgram(mesh.id);
    glUniformMatrix4fv(mesh.view, 1, GL_FALSE, pass.view.data());
    glUniformMatrix4fv(mesh.proj, 1, GL_FALSE, pass.projection.data());
    // Texture unit 0, the one BindTexture activates.
    glUniform1i(mesh.tex, 0);
    // The shader uses this vector in a dot product without normalizing it, so its length would
    // scale the sunlight.
    Vector3 sun = light.sunDirection.normalized();
    // Without a sun its colour is black, which removes the term without a separate shader path.
    Color sc = light.hasSun ? light.sunColor : Color(0, 0, 0, 1);
    glUniform3f(mesh.sunDir, sun.x, sun.y, sun.z);
    glUniform3f(mesh.sunColor, sc.r, sc.g, sc.b);
    glUniform3f(mesh.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1i(mesh.fogMode, light.fog ? light.fogMode : 0);
    glUniform3f(mesh.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform3f(mesh.fogParams, light.fogDensity, light.fogStart, light.fogEnd);
    SetLocalLights(pass);

    // Every instance of the pass in one upload: opaque ones first, then see-through ones.
    instances.clear();
    // The order of these two calls decides where the transparent instances begin: after 3 opaque
    // items they start at instance 3, byte 384.
    AddInstances(pass.opaque);
    AddInstances(pass.transparent);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);

    // Blending may still be on from the transparent part of an earlier pass.
    glDisable(GL_BLEND);
    DrawBatches(pass.opaque, 0);
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden behind opaque ones but write no depth, so one does
        // not cut out another drawn later. They cover each other in list order, so the list has to
        // arrive in the order wanted.
        glDepthMask(GL_FALSE);
        DrawBatches(pass.transparent, pass.opaque.size());
        glDepthMask(GL_TRUE);
    }
    // DrawBatches leaves the winding of its last batch behind; this puts back the usual one.
    glFrontFace(GL_CW);
}

void GlBackend::Impl::DrawUi(const UIBatch& batch, int w, int h) {
    if (batch.commands.empty() || batch.vertices.empty()) return;
    glBindVertexArray(uiVao);
    // Unlike the index buffer, this binding is not stored in the vertex array and has to be
    // repeated before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Fresh storage every frame: the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices.size() * sizeof(UIVertex)), batch.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * sizeof(uint32_t)), batch.indices.data(),
                 GL_STREAM_DRAW);
    for (const UIDrawCommand& cmd : batch.commands) {
        // Skips empty commands and those reaching past the index buffer. The sum is made in size_t
        // so that a large firstIndex cannot wrap round and pass the test.
        if (cmd.indexCount == 0 || size_t(cmd.firstIndex) + cmd.indexCount > batch.indices.size()) continue;
        // A width of 0 or less means the command is not clipped at all.
        if (cmd.clip.width > 0) {
            // Whole pixels that the clip rectangle touches.
            float x0 = std::floor(cmd.clip.x), y0 = std::floor(cmd.clip.y);
            // For x = 10.4 and a width of 5.2 the edges become 10 and 16, so the scissor is 6
            // pixels wide and partly covered pixels are kept.
            float x1 = std::ceil(cmd.clip.x + cmd.clip.width), y1 = std::ceil(cmd.clip.y + cmd.clip.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(x0), GLint(y0), GLsizei(std::max(0.0f, x1 - x0)), GLsizei(std::max(0.0f, y1 - y0)));
        } else {
            // An earlier command or camera pass may have left the scissor on.
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(cmd.texture);
        // With an index buffer bound, the last argument is a byte offset into it and not an
        // address.
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
        ++drawCalls;
    }
    (void)w;
    (void)h;
}

// ---- GlBackend ----------------------------------------------------------------------------

GlBackend* GlBackend::Active() { return g_active; }

std::unique_ptr<GlBackend> GlBackend::Create(std::string* error) {
    auto impl = std::make_unique<Impl>();
    // The counter is raised first, so epochs start at 1 and a failed attempt uses one up as well.
    impl->epoch = ++g_epoch;
    std::string why;
    if (!impl->Init(why)) {
        // `error` may be null when the caller does not want the reason. The active backend stays
        // as it was.
        if (error) *error = why;
        return nullptr;
    }
    std::unique_ptr<GlBackend> b(new GlBackend(std::move(impl)));
    g_active = b.get();
    return b;
}

GlBackend::GlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlBackend::~GlBackend() {
    // Leaves the pointer alone when a newer backend has taken over in the meantime.
    if (g_active == this) g_active = nullptr;
}

const std::string& GlBackend::rendererName() const { return impl_->name; }

void GlBackend::ForgetMesh(const Mesh& m) {
    // Names from another epoch are dropped without deleting: in this context the same numbers may
    // belong to other live objects.
    if (m.glVao_ && m.glEpoch_ == impl_->epoch) {
        glDeleteVertexArrays(1, &m.glVao_);
        glDeleteBuffers(1, &m.glVbo_);
        glDeleteBuffers(1, &m.glIbo_);
    }
    // With the names at 0, the next Upload creates everything again if the mesh is still drawn.
    m.glVao_ = m.glVbo_ = m.glIbo_ = 0;
    m.uploadedVersion_ = 0;
}

void GlBackend::ForgetTexture(const Texture& t) {
    if (t.glName_ && t.glEpoch_ == impl_->epoch) glDeleteTextures(1, &t.glName_);
    // Enough to force a new upload, because BindTexture resets the version and height when it
    // finds no name.
    t.glName_ = 0;
}

// `passes` and `lighting` must not be null; `ui` may be. Returns the number of draw calls, with a
// batch of many instances counted as one.
int GlBackend::DrawFrame(const FrameInput& in) {
    Impl& g = *impl_;
    g.drawCalls = 0;
    // A minimised window can report a size of 0, and the offscreen target needs at least one
    // pixel.
    int w = std::max(1, in.width), h = std::max(1, in.height);
    g.EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    // The scissor would otherwise limit the clear to an old rectangle.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Passes are drawn in the order given, so a later one covers an earlier one where their
    // rectangles overlap.
    for (const CameraPass& pass : *in.passes) g.DrawPass(pass, *in.lighting);

    // Looks for a command first, so a frame without any interface does not link the UI program.
    bool anyUi = in.ui && std::any_of(in.ui->begin(), in.ui->end(), [](const UIBatch* b) { return !b->commands.empty(); });
    if (anyUi && g.EnsureUiProgram()) {
        // The camera passes changed the viewport; UI coordinates span the whole frame.
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(g.ui.id);
        glUniform2f(g.ui.screen, float(w), float(h));
        glUniform1i(g.ui.tex, 0);
        for (const UIBatch* batch : *in.ui) g.DrawUi(*batch, w, h);
    }
    // A blit obeys the scissor too, so the last UI clip would cut the copied picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // To the game area of the window, with black bars round it when the window is narrower
    // than the area needs; the offscreen copy (the game area alone) stays readable for
    // screenshots. GL counts rows from the bottom.
    int dw = std::max(w, in.drawableWidth), dh = std::max(h, in.drawableHeight);
    // The area counts from the top and GL from the bottom: a height of 720 placed 20 rows down in
    // a drawable of 800 gives y0 = 800 - 20 - 720 = 60. The max above keeps the upper limits from
    // going below 0, which std::clamp requires.
    int x0 = std::clamp(in.area.x, 0, dw - w), y0 = std::clamp(dh - in.area.y - h, 0, dh - h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (dw != w || dh != h) {
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Source and target have the same size, so pixels are copied one to one and GL_NEAREST loses
    // nothing.
    glBlitFramebuffer(0, 0, w, h, x0, y0, x0 + w, y0 + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.drewFrame = true;

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        static int reported = 0;  // a broken state repeats every frame; say it a few times
        if (reported++ < 3) Log::Line("Renderer: GL error " + std::to_string(err) + " during the frame");
    }
    return g.drawCalls;
}

std::optional<Image> GlBackend::ReadFrame() const {
    const Impl& g = *impl_;
    // Nothing to return before the first frame has been drawn.
    if (!g.drewFrame) return std::nullopt;
    Image img;
    img.width = g.fboWidth;
    img.height = g.fboHeight;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    std::vector<uint8_t> raw(img.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Waits until the GPU has finished the frame, so this is costly to do in every frame.
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures from the top. Blending leaves alpha below
    // one where the UI was drawn, which a screenshot must not show.
    size_t row = size_t(img.width) * 4;
    for (int y = 0; y < img.height; ++y) {
        uint8_t* dst = &img.rgba[size_t(y) * row];
        // Target row 0 is filled from the last row read, so the picture comes out top row first.
        std::memcpy(dst, &raw[size_t(img.height - 1 - y) * row], row);
        for (size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return img;
}

}  // namespace eng
