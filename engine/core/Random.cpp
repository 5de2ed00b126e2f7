/*
 * Turns the 32-bit outputs of one shared generator into integers, floats, points and rotations.
 * Each draw advances the same state, so a replay needs the same seed and the same order of calls.
 * Until InitState is called, a fixed built-in seed applies. The sphere and circle methods redraw
 * until a point fits, so their number of draws varies.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and well distributed.
struct Generator {
    uint32_t s[4];
    Generator() { Seed(0x5eed1234abcdULL); }
    void Seed(uint64_t seed) {
        for (int i = 0; i < 4; ++i) {
            seed += 0x9e3779b97f4a7c15ULL;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            s[i] = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
        }
        // An all-zero state would yield zeros forever, since shifts, XORs and rotations leave it
        // at zero.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};
Generator& Gen() {
    static Generator g;
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because INT_MAX - INT_MIN overflows int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the result unbiased enough for game use without a loop.
    uint64_t r = (static_cast<uint64_t>(Gen().Next()) * span) >> 32;
    // For Range(-5, 5), a draw of 0x80000000 gives r = 5 and returns 0.
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(Gen().Next() % 16777217u) / 16777216.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        // Points within 0.01 of the centre are redrawn, as they are too short to normalize
        // reliably.
        if (p.sqrMagnitude() > 1e-4f) return p.normalized();
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace eng
