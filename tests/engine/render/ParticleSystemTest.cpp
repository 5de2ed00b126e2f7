#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {

// Steps of 1/16 s are exact in binary, so a rate of 16 per second owes exactly one
// particle a step and the counts below carry no rounding.
constexpr float kStep = 1.0f / 16.0f;

ParticleSystem* MakeSystem(Vector3 position = {}) {
    auto* go = GameObject::Create("Sparks");
    go->transform()->SetPosition(position);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startLifetime = 100;  // nothing dies unless a test wants it to
    return ps;
}

void Simulate(ParticleSystem* ps, float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) ps->Simulate(kStep);
}

}  // namespace

TEST_F(RenderTest, ParticleEmissionCountsBurstsAndRateOverCycles) {
    struct Case {
        const char* what;
        int burst;
        float rate, duration;
        bool looping;
        float seconds;
        int expected;
        bool emitting;
    };
    const Case cases[] = {
        {"a lone burst", 10, 0, 1, false, 3, 10, false},
        {"a rate for one cycle", 0, 16, 1, false, 3, 16, false},
        {"a rate part-way through a cycle", 0, 16, 1, true, 0.5f, 8, true},
        // bursts at 0, 1 and 2 s, 16 a second in between
        {"bursts at each looped cycle", 5, 16, 1, true, 2.5f, 5 * 3 + 40, true},
        {"a cycle shorter than a step", 1, 0, 0.03125f, true, 0.25f, 1 + 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime::Reset();
        auto* ps = MakeSystem();
        ps->burstCount = c.burst;
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->looping = c.looping;
        ps->maxParticles = 1000;
        ps->Play();
        Simulate(ps, c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected);
        EXPECT_EQ(ps->isEmitting(), c.emitting);
    }
}

TEST_F(RenderTest, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemEnds) {
    auto* ps = MakeSystem();
    ps->looping = false;
    ps->rateOverTime = 0;
    ps->burstCount = 6;
    ps->duration = 0.25f;
    ps->startLifetime = 0.5f;
    ps->startSize = 0.2f;
    ps->endSize = 1.0f;
    ps->startColor = Color(1, 1, 1, 1);
    ps->endColor = Color(1, 0, 0, 0);
    ps->Play();
    Simulate(ps, 0.25f);
    ASSERT_EQ(ps->particleCount(), 6);
    // Half-way through its life a particle is half-way from the start size and colour to the end ones.
    EXPECT_NEAR(ps->SizeOf(0), 0.6f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(0).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(0).a, 0.5f, 1e-4f);
    Simulate(ps, 0.1875f);
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_TRUE(ps->IsAlive());  // emission is over, the particles are not
    Simulate(ps, 0.0625f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderTest, ParticleCapHoldsAndFreedPlacesAreReused) {
    auto* ps = MakeSystem();
    ps->maxParticles = 8;
    ps->duration = 100;  // one long cycle: no second burst
    ps->burstCount = 20;
    ps->rateOverTime = 16;
    ps->startLifetime = 1;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 8);
    Simulate(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 8);  // the rate found no room
    // The first eight die at 1 s; the rate fills their places again.
    Simulate(ps, 0.5f);
    EXPECT_EQ(ps->particleCount(), 1);
    Simulate(ps, 1.0f);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 8);
    // A cap beyond the limit is clamped, not allocated.
    ps->maxParticles = 1 << 30;
    ps->burstCount = ParticleSystem::kMaxParticlesCap + 5;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticlesCap);
}

TEST_F(RenderTest, WorldSpaceParticlesStayBehindAndLocalOnesRideAlong) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        Runtime::Reset();
        auto* ps = MakeSystem({1, 2, 3});
        ps->simulationSpace = space;
        ps->transform()->SetEulerAngles({0, 90, 0});  // forward is +x
        ps->spreadAngle = 0;
        ps->startSpeed = 2;
        ps->burstCount = 1;
        ps->rateOverTime = 0;
        ps->Play();
        Simulate(ps, 0.5f);
        ASSERT_EQ(ps->particleCount(), 1);
        Vector3 p = ps->WorldPosition(0);
        EXPECT_NEAR(p.x, 2, 1e-4f);  // one metre along the emitter's forward
        EXPECT_NEAR(p.y, 2, 1e-4f);
        EXPECT_NEAR(p.z, 3, 1e-4f);
        ps->transform()->SetPosition({11, 2, 3});
        p = ps->WorldPosition(0);
        EXPECT_NEAR(p.x, space == ParticleSpace::World ? 2 : 12, 1e-4f);
    }
}

TEST_F(RenderTest, ParticleGravityPullsDownTheWorldInEitherSpace) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        Runtime::Reset();
        auto* ps = MakeSystem();
        ps->simulationSpace = space;
        ps->transform()->SetEulerAngles({0, 0, 90});  // rolled over: local down is not world down
        ps->startSpeed = 0;
        ps->gravityModifier = 1;
        ps->burstCount = 1;
        ps->rateOverTime = 0;
        ps->Play();
        Simulate(ps, 1.0f);
        Vector3 p = ps->WorldPosition(0);
        // Sixteen explicit steps of the fall: v grows first, then moves; 9.81 * (1+2+...+16)/256.
        EXPECT_NEAR(p.y, ParticleSystem::kGravity * 136.0f / 256.0f, 1e-3f);
        EXPECT_NEAR(p.x, 0, 1e-3f);
    }
}

TEST_F(RenderTest, ParticleSpreadRepeatsWithTheSeedAndStaysInItsCone) {
    auto positions = [](uint64_t seed) {
        Runtime::Reset();
        Random::InitState(seed);
        auto* ps = MakeSystem();
        ps->spreadAngle = 30;
        ps->startSpeed = 1;
        ps->speedRandomness = 0.5f;
        ps->looping = false;
        ps->burstCount = 50;
        ps->rateOverTime = 0;
        ps->Play();
        Simulate(ps, 1.0f);
        std::vector<Vector3> out;
        for (int i = 0; i < ps->particleCount(); ++i) out.push_back(ps->WorldPosition(i));
        return out;
    };
    auto a = positions(7), b = positions(7), c = positions(8);
    ASSERT_EQ(a.size(), 50u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (Vector3 p : a) {
        float m = p.magnitude();
        EXPECT_GE(m, 0.5f - 1e-4f);
        EXPECT_LE(m, 1.0f + 1e-4f);
        EXPECT_GE(p.z / m, std::cos(30 * Mathf::Deg2Rad) - 1e-4f);
    }
}

TEST_F(RenderTest, ParticleSystemPlaysOnEnableClearsOnDisableAndRunsInTheFrame) {
    auto* ps = MakeSystem();
    ps->burstCount = 4;
    ps->rateOverTime = 0;
    ps->startLifetime = 10;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);  // as a pooled effect comes back
    EXPECT_EQ(ps->particleCount(), 4);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->startLifetime = 0.5f;
    ps->burstCount = 2;
    ps->Play();
    for (int i = 0; i < 40; ++i) Runtime::Get().Step(1.0f / 60.0f);  // the Update phase ages them
    EXPECT_EQ(ps->particleCount(), 4);  // the first four live ten seconds; the last two have died
}

TEST_F(RenderTest, ParticleSystemAndLightRangesLoadFromContent) {
    RegisterRenderTypes();
    auto j = Json::parse(R"({
        "name": "Impact", "components": [
          { "type": "ParticleSystem", "burstCount": 12, "rateOverTime": 0, "maxParticles": 12,
            "simulationSpace": "World", "startColor": [1, 0.8, 0.2], "endColor": [1, 0.2, 0, 0],
            "gravityModifier": 0.5, "looping": false, "startLifetime": 0.4 },
          { "type": "Light", "lightType": "Spot", "range": 6, "spotAngle": 40, "intensity": 2 } ] })");
    GameObject* root = InstantiateJson(j, "test");
    ASSERT_TRUE(root);
    auto* ps = root->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->simulationSpace, ParticleSpace::World);
    EXPECT_EQ(ps->particleCount(), 12);  // played on enable
    EXPECT_FLOAT_EQ(ps->gravityModifier, 0.5f);
    auto* light = root->GetComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_FLOAT_EQ(light->range, 6);
    EXPECT_FLOAT_EQ(light->spotAngle, 40);
    auto bad = Json::parse(R"({ "name": "X", "components": [ { "type": "ParticleSystem", "simulationSpace": "Screen" } ] })");
    Log::Clear();
    InstantiateJson(bad, "bad.json");
    EXPECT_TRUE(Log::Contains("expected one of Local, World, found 'Screen'"));
}

TEST_F(RenderTest, LiveParticlesAreListedAsCameraFacingSeeThroughQuads) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 30, 0});
    cam->cullingMask = ~(1 << 5);
    auto* ps = MakeSystem({0, 0, 5});
    ps->startSpeed = 0;
    ps->radius = 0.5f;
    ps->startSize = 0.25f;
    ps->endSize = 0.25f;
    ps->startColor = Color(1, 0.6f, 0.1f, 1);
    ps->burstCount = 10;
    ps->rateOverTime = 0;
    ps->Play();
    ps->transform()->SetPosition({0, 0, 8});  // local space: the particles go with it

    Renderer::Get().PrepareFrame();
    const CameraPass& pass = Renderer::Get().lastFrame().at(0);
    ASSERT_EQ(pass.transparent.size(), 10u);
    EXPECT_EQ(Renderer::Get().stats().particles, 10);
    for (size_t k = 0; k < pass.transparent.size(); ++k) {
        const DrawItem& item = pass.transparent[k];
        EXPECT_EQ(item.mesh, Mesh::Primitive(PrimitiveType::Quad).get());
        EXPECT_TRUE(item.unlit);
        EXPECT_EQ(item.color, ps->startColor);
        Vector3 at = item.model.MultiplyPoint3x4({});
        EXPECT_NEAR((at - Vector3{0, 0, 8}).magnitude(), 0.25f, 0.26f);
        // The quad's face (its -z) turns to the camera's view: its normal is the view's back.
        Vector3 normal = item.model.MultiplyVector({0, 0, -1}).normalized();
        EXPECT_NEAR(Vector3::Dot(normal, cam->transform()->forward()), -1, 1e-4f);
        EXPECT_NEAR(item.model.MultiplyVector({1, 0, 0}).magnitude(), 0.25f, 1e-4f);
    }
    for (size_t i = 1; i < pass.transparent.size(); ++i)
        EXPECT_GE(pass.transparent[i - 1].distance, pass.transparent[i].distance);  // back to front

    ps->gameObject()->layer = 5;  // a layer the camera leaves out
    Renderer::Get().PrepareFrame();
    EXPECT_EQ(Renderer::Get().lastFrame().at(0).transparent.size(), 0u);
    ps->gameObject()->layer = 0;
    ps->transform()->SetPosition({0, 0, -8});  // behind the camera
    Renderer::Get().PrepareFrame();
    EXPECT_EQ(Renderer::Get().lastFrame().at(0).transparent.size(), 0u);
}
