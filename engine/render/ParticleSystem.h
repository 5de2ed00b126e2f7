#pragma once
// A particle emitter: sparks, dust, smoke, blood puffs, muzzle sparks.
//
// Particles leave the object's origin (or a sphere of `radius` around it) inside a cone
// of `spreadAngle` degrees around its forward axis, live `startLifetime` seconds, fall
// with `gravityModifier` times the world's gravity and grow and fade from the start to
// the end size and colour. Each cycle of `duration` seconds begins with `burstCount`
// particles and then emits `rateOverTime` per second; a system that does not loop stops
// emitting after one cycle and is done once its last particle dies.
//
// Space: in `World` space a particle keeps the place it was emitted in when the emitter
// moves on (smoke behind a runner); in `Local` space particles ride with the emitter
// (a muzzle's sparks on a swinging weapon).
//
// Memory: the particle array holds `maxParticles` (the cap) and is made when the system
// is enabled or the cap changes; a full system emits nothing until particles die, so a
// steady frame allocates nothing. The renderer draws every live particle as a
// camera-facing quad through its batched see-through pass (one instanced call per run
// of particles that share a texture), unlit unless `lit` is set.
//
// Spread comes from the seeded engine Random, so a run with a fixed seed repeats.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;
class Texture;

enum class ParticleSpace { Local = 0, World = 1 };

class ParticleSystem : public Component {
public:
    // ---- emission
    bool playOnAwake = true;  // plays each time the component is enabled (pooled effects replay)
    bool looping = true;
    float duration = 1.0f;      // seconds of one emission cycle
    float rateOverTime = 10.0f; // particles per second while emitting
    int burstCount = 0;         // particles at the start of each cycle
    int maxParticles = 100;     // the cap; at most kMaxParticlesCap
    float radius = 0.0f;        // emission sphere around the origin (0: from the point)
    float spreadAngle = 25.0f;  // half-angle of the emission cone, degrees (180: every way)
    ParticleSpace simulationSpace = ParticleSpace::Local;

    // ---- each particle
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float speedRandomness = 0.0f;  // 0..1: a particle's speed is startSpeed times 1 - this * random
    float startSize = 0.1f, endSize = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();
    float gravityModifier = 0.0f;  // 1: falls as bodies do
    // A picture under content/textures/ ("Effects/SoftDot.png") for each quad; empty for a plain square.
    std::string texture;
    bool lit = false;  // sparks glow; dust and smoke may take the scene's light

    static constexpr int kMaxParticlesCap = 10000;
    static constexpr float kGravity = -9.81f;  // world units per second squared, along y

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    ParticleSystem();
    ~ParticleSystem() override;

    // ---- control
    void Play();                     // starts a cycle (with its burst) from the beginning
    void Stop(bool clear = false);   // stops emitting; live particles finish unless `clear`
    void Emit(int count);            // this many now (as many as the cap allows)
    void Clear();                    // removes every live particle
    bool isEmitting() const { return emitting_; }
    // Still emitting or still showing particles.
    bool IsAlive() const { return emitting_ || count_ > 0; }

    // ---- the live particles (for the renderer and tests), in no particular order
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0, lifetime = 1;
    };
    int particleCount() const { return count_; }
    const Particle& particle(int i) const { return particles_[size_t(i)]; }
    Vector3 WorldPosition(int i) const;
    float SizeOf(int i) const;
    Color ColorOf(int i) const;
    // The texture at `texture`, loaded on first use; null for none.
    const Texture* ResolveTexture() const;

    // Advances the simulation by dt seconds (Update does it with the frame's time).
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Reserve();
    void EmitOne(const Matrix4x4& toWorld, const Quaternion& worldRotation);

    std::vector<Particle> particles_;  // capacity: the cap; [0, count_) alive
    int count_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;     // seconds into the current cycle
    float emitCarry_ = 0;     // fraction of a particle owed by the rate
    mutable std::shared_ptr<Texture> loaded_;
    mutable std::string loadedPath_;
};

}  // namespace eng
