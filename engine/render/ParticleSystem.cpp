#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

using ParticleSystems = RenderRegistry<ParticleSystem>;

ParticleSystem::ParticleSystem() { SetPhases(Phase::Update); }

ParticleSystem::~ParticleSystem() { ParticleSystems::Remove(this); }

void ParticleSystem::OnEnable() {
    Reserve();
    ParticleSystems::Add(this);
    Renderer::Get();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back clean and replays from its burst.
    Stop(true);
    ParticleSystems::Remove(this);
}

void ParticleSystem::Reserve() {
    size_t cap = size_t(std::clamp(maxParticles, 0, kMaxParticlesCap));
    if (particles_.size() != cap) {
        particles_.resize(cap);
        count_ = std::min(count_, int(cap));
    }
}

void ParticleSystem::Play() {
    Reserve();
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    Reserve();
    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    Quaternion rotation = transform()->rotation();
    for (int i = 0; i < count && count_ < int(particles_.size()); ++i) EmitOne(toWorld, rotation);
}

void ParticleSystem::EmitOne(const Matrix4x4& toWorld, const Quaternion& worldRotation) {
    // A direction inside the cone around +z: cos(theta) spread evenly over the cap of the
    // sphere, so the cone is filled evenly rather than crowded at its axis.
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    float cosTheta = 1.0f - Random::value() * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Random::value() * 2.0f * Mathf::PI;
    Vector3 dir{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    float speed = startSpeed * (1.0f - std::clamp(speedRandomness, 0.0f, 1.0f) * Random::value());
    Vector3 offset = radius > 0 ? Random::insideUnitSphere() * radius : Vector3::zero();

    Particle& p = particles_[size_t(count_++)];
    p.age = 0;
    p.lifetime = std::max(startLifetime, 1e-3f);
    if (simulationSpace == ParticleSpace::World) {
        p.position = toWorld.MultiplyPoint3x4(offset);
        p.velocity = worldRotation * (dir * speed);
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Gravity pulls down the world; in local space that is the world's down seen from
    // the emitter's turned frame.
    Vector3 gravity{0, kGravity * gravityModifier, 0};
    if (simulationSpace == ParticleSpace::Local && gravityModifier != 0)
        gravity = transform()->InverseTransformDirection(gravity);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[size_t(--count_)];  // swap with the last live one
            continue;
        }
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        ++i;
    }

    if (!emitting_) return;
    float cycle = std::max(duration, 1e-3f);
    float end = cycleTime_ + dt;
    // The rate runs until the cycle ends; a looping system then starts the next one
    // with its burst (a long frame may cross several cycles).
    while (emitting_) {
        float slice = std::min(end, cycle) - cycleTime_;
        emitCarry_ += std::max(rateOverTime, 0.0f) * slice;
        int whole = int(emitCarry_);
        emitCarry_ -= float(whole);
        Emit(whole);
        if (end < cycle) {
            cycleTime_ = end;
            break;
        }
        end -= cycle;
        cycleTime_ = 0;
        if (!looping) {
            emitting_ = false;
            break;
        }
        Emit(burstCount);
    }
}

Vector3 ParticleSystem::WorldPosition(int i) const {
    const Vector3& p = particles_[size_t(i)].position;
    return simulationSpace == ParticleSpace::World ? p : transform()->TransformPoint(p);
}

float ParticleSystem::SizeOf(int i) const {
    const Particle& p = particles_[size_t(i)];
    return Mathf::Lerp(startSize, endSize, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(int i) const {
    const Particle& p = particles_[size_t(i)];
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

const Texture* ParticleSystem::ResolveTexture() const {
    if (texture.empty()) return nullptr;
    if (texture != loadedPath_) {
        loaded_ = Texture::Load(texture);  // cached by path, failures too
        loadedPath_ = texture;
    }
    return loaded_.get();
}

}  // namespace eng
