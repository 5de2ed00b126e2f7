/*
 * Binds members of the camera, light, mesh and particle components to content keys, and converts
 * their enumerations to and from JSON. Each FieldCodec hands its table to two shared helpers, so
 * one list serves both directions: reading looks up a name or number, writing turns the value back
 * into its name. The Reflect functions tie key strings to member pointers, and RegisterRenderTypes
 * passes the component types to the type registry once per process.
 */
#include "engine/render/RenderTypes.h"

#include <array>
#include <string_view>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MapMarker.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapCamera.h"
#include "engine/render/ParticleSystem.h"

namespace eng {
namespace {

// Content files may name enumeration values ("SolidColor") or give their numbers.
template <class E, size_t N>
bool ReadNamedEnum(const Json& j, E& v, const std::array<std::pair<std::string_view, E>, N>& names, std::string& e) {
    // A number counts only if the table lists it; any other integer leaves v untouched and sets e.
    // The JSON library holds 2.0 as floating point, so it skips this branch and ends in the list
    // of names below.
    if (j.is_number_integer()) {
        int n = j.get<int>();
        for (const auto& [name, value] : names)
            if (static_cast<int>(value) == n) { v = value; return true; }
        e = "no value numbered " + std::to_string(n);
        return false;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        for (const auto& [name, value] : names)
            if (name == s) { v = value; return true; }
    }
    // Unknown strings land here too, and names match case and all: "spot" read through kLightTypes
    // gives "expected one of Spot, Directional, Point, found 'spot'".
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    e = "expected one of " + list + ", found " + (j.is_string() ? "'" + j.get<std::string>() + "'" : codec::TypeOfJson(j));
    return false;
}

// Writes the first name listed for the value, so if two rows shared a value, both names would read
// but the upper one would be written. A value without a row goes out as its number.
template <class E, size_t N>
Json WriteNamedEnum(E v, const std::array<std::pair<std::string_view, E>, N>& names) {
    for (const auto& [name, value] : names)
        if (value == v) return std::string(name);
    return static_cast<int>(v);
}

// The count is part of the array's type, so a new row means raising it. A count above the number
// of rows leaves a zeroed entry with an empty name, which the lookups would take for a real one.
constexpr std::array<std::pair<std::string_view, PrimitiveType>, 6> kPrimitives = {{
    {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
    {"Cube", PrimitiveType::Cube}, {"Plane", PrimitiveType::Plane}, {"Quad", PrimitiveType::Quad},
}};
constexpr std::array<std::pair<std::string_view, CameraClearFlags>, 4> kClearFlags = {{
    {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
    {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing},
}};
constexpr std::array<std::pair<std::string_view, LightType>, 3> kLightTypes = {{
    {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point},
}};
constexpr std::array<std::pair<std::string_view, ParticleSpace>, 2> kParticleSpaces = {{
    {"Local", ParticleSpace::Local}, {"World", ParticleSpace::World},
}};

}  // namespace

// These specialisations stand ahead of the Reflect functions because a specialisation must be
// declared before the first use that would instantiate the template for its type.
template <>
struct FieldCodec<PrimitiveType> {
    static bool Read(const Json& j, PrimitiveType& v, std::string& e) { return ReadNamedEnum(j, v, kPrimitives, e); }
    static Json Write(const PrimitiveType& v, WriteContext&) { return WriteNamedEnum(v, kPrimitives); }
};
template <>
struct FieldCodec<CameraClearFlags> {
    static bool Read(const Json& j, CameraClearFlags& v, std::string& e) { return ReadNamedEnum(j, v, kClearFlags, e); }
    static Json Write(const CameraClearFlags& v, WriteContext&) { return WriteNamedEnum(v, kClearFlags); }
};
template <>
struct FieldCodec<LightType> {
    static bool Read(const Json& j, LightType& v, std::string& e) { return ReadNamedEnum(j, v, kLightTypes, e); }
    static Json Write(const LightType& v, WriteContext&) { return WriteNamedEnum(v, kLightTypes); }
};

template <>
struct FieldCodec<ParticleSpace> {
    static bool Read(const Json& j, ParticleSpace& v, std::string& e) { return ReadNamedEnum(j, v, kParticleSpaces, e); }
    static Json Write(const ParticleSpace& v, WriteContext&) { return WriteNamedEnum(v, kParticleSpaces); }
};

// Renderer sorts cameras by ascending depth, then by creation order, so a camera with depth 1
// draws over one with depth 0.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

void Light::Reflect(TypeBuilder<Light>& t) {
    // "type" names the component in content files, so the light's kind goes by another name.
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle);
}

// The key "mesh" binds the member primitive, not the mesh() that Renderer draws from. Content
// depends on the key strings, so a member can be renamed without touching files.
void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::primitive)
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("textureScale", &MeshRenderer::textureScale)
        .Field("unlit", &MeshRenderer::unlit);
}

// simulationSpace decides how Renderer places particles: Local positions go through the
// transform's matrix every frame, World positions are used as they are.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("radius", &ParticleSystem::radius)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("speedRandomness", &ParticleSystem::speedRandomness)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("texture", &ParticleSystem::texture)
        .Field("lit", &ParticleSystem::lit);
}

void RegisterRenderTypes() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a nested call would return at once as well.
    done = true;
    Types::Register<Camera>();
    Types::Register<Light>();
    Types::Register<MeshRenderer>();
    Types::Register<MapMarker>();
    Types::Register<MinimapCamera>();
    Types::Register<ParticleSystem>();
}

}  // namespace eng
