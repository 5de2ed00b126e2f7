// The mixer driven directly through Mix, without a device.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace eng {
namespace {

// Each sample holds the same value, so resampling cannot alter it and the tests can tell where a
// voice sounded by looking for output that is not zero. The caller must keep the returned pointer
// while voices play, because VoiceParams is given only the raw address.
std::unique_ptr<AudioClip> ConstantClip(int frames, float value = 0.5f, int rate = 48000, int channels = 1) {
    return std::make_unique<AudioClip>("Test/Constant", std::vector<float>(static_cast<size_t>(frames) * channels, value),
                                       channels, rate);
}

// Mixes `frames` in device-sized buffers and returns the interleaved output.
std::vector<float> MixFor(Mixer& m, int frames, int buffer = 512) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    // The final buffer is cut to what is left: 20000 frames in buffers of 512 make 39 full calls
    // (19968 frames) and one of 32. The offset is 2 * done because each frame takes two floats.
    for (int done = 0; done < frames; done += buffer) m.Mix(out.data() + 2 * done, std::min(buffer, frames - done));
    return out;
}

int FirstNonZeroFrame(const std::vector<float>& out) {
    // Walks samples, not frames, so that a voice heard on one side only is still found; sample
    // 2001 belongs to frame 1000. A wholly silent output gives -1.
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) return static_cast<int>(i / 2);
    return -1;
}

int NonZeroFrames(const std::vector<float>& out) {
    int n = 0;
    // A frame counts once whether one or both sides sound, so hard panning does not change the
    // count.
    for (size_t i = 0; i < out.size(); i += 2) n += (out[i] != 0.0f || out[i + 1] != 0.0f);
    return n;
}

TEST(Mixer, PitchAndClipRateSetHowManySamplesAVoiceLasts) {
    struct Case { float pitch; int clipRate; int expectedFrames; };
    const Case cases[] = {
        {1.0f, 48000, 4800},
        {2.0f, 48000, 2400},   // an octave up ends in half the time
        {0.5f, 48000, 9600},
        {1.0f, 24000, 9600},   // a 24 kHz clip is stretched to the output rate
        {2.0f, 24000, 4800},
    };
    // The expected length is clip frames * (48000 / clipRate) / pitch. The last case gives 4800 *
    // 2 / 2 = 4800, the two factors cancelling out.
    for (const Case& c : cases) {
        Mixer m;
        auto clip = ConstantClip(4800, 0.5f, c.clipRate);
        VoiceParams p;
        p.clip = clip.get();
        p.pitch = c.pitch;
        VoiceId id = m.Play(p);
        // 20000 frames exceed the longest case, 9600, so by the checks below the voice must have
        // ended and given up its place.
        auto out = MixFor(m, 20000);
        EXPECT_EQ(NonZeroFrames(out), c.expectedFrames) << "pitch " << c.pitch << " rate " << c.clipRate;
        EXPECT_EQ(FirstNonZeroFrame(out), 0);
        EXPECT_FALSE(m.IsActive(id));
        EXPECT_EQ(m.activeVoiceCount(), 0);
    }
}

TEST(Mixer, VoiceEndsOnTheBufferThatMixesItsLastSample) {
    Mixer m;
    auto clip = ConstantClip(1024);
    VoiceParams p;
    p.clip = clip.get();
    p.pitch = 2.0f;
    VoiceId id = m.Play(p);
    std::vector<float> out(1024);
    m.Mix(out.data(), 512);  // exactly the 512 output frames the clip lasts at pitch 2
    // No further Mix follows: the voice has to be gone once the call that used up its samples
    // returns, not one buffer later.
    EXPECT_FALSE(m.IsActive(id));
}

TEST(Mixer, ResamplesWithLinearInterpolation) {
    Mixer m;
    std::vector<float> ramp(100);
    // The ramp rises 0.01 per clip sample, so an output value tells directly which clip position
    // was read.
    for (int i = 0; i < 100; ++i) ramp[i] = static_cast<float>(i) / 100.0f;
    AudioClip clip("Test/Ramp", ramp, 1, 48000);
    VoiceParams p;
    p.clip = &clip;
    p.pitch = 0.25f;
    m.Play(p);
    auto out = MixFor(m, 400);
    // Output frame k reads clip position k/4: between ramp samples, on the line.
    for (int k : {1, 2, 3, 5, 77, 200, 395}) {
        // Frame 5 reads position 1.25, between 0.01 and 0.02, and gives 0.0125. The last frame
        // checked, 395, reads position 98.75; past position 99 the ramp has no following sample to
        // interpolate towards.
        EXPECT_NEAR(out[2 * k], (k / 4.0f) / 100.0f, 1e-5f) << "frame " << k;
        EXPECT_FLOAT_EQ(out[2 * k], out[2 * k + 1]) << "a 2D mono voice sits in the middle";
    }
}

TEST(Mixer, ScheduledVoiceStartsOnTheRoundedSample) {
    struct Case { double atSample; int expectedFirst; };
    const Case cases[] = {
        {1500.6, 1501},   // rounds to nearest, inside a buffer
        {1536.0, 1536},   // on a buffer boundary
        {1023.4, 1023},   // the last frame of a buffer
        {100.0, 600},     // already past when asked for: starts at the next mixed sample
    };
    for (const Case& c : cases) {
        Mixer m;
        auto clip = ConstantClip(48000);
        std::vector<float> lead(600 * 2);
        m.Mix(lead.data(), 600);  // the clock is at sample 600 when the voice is scheduled
        VoiceParams p;
        p.clip = clip.get();
        p.startDspTime = c.atSample / Mixer::kSampleRate;
        VoiceId id = m.Play(p);
        // A voice still waiting for its start time already counts as active, so the id can be used
        // before anything is heard.
        EXPECT_TRUE(m.IsActive(id));
        auto out = MixFor(m, 4000);
        // Index 0 of out is absolute sample 600, hence the added 600. A start at 1500.6 shows up
        // at index 901, which is 1501.
        EXPECT_EQ(600 + FirstNonZeroFrame(out), c.expectedFirst) << "scheduled at sample " << c.atSample;
        // Playback time counts from the first sounding sample, not from the Play call: after 4600
        // samples in all, a voice begun at 1501 has played 3099.
        EXPECT_NEAR(m.GetTime(id), (600.0 + 4000.0 - c.expectedFirst) / 48000.0, 1e-9);
    }
}

TEST(Mixer, DspClockCountsMixedSamples) {
    Mixer m;
    EXPECT_EQ(m.dspTime(), 0.0);
    // Buffers of 480 here, so the clock is shown to follow the frames asked for and not a fixed
    // buffer size: 200 calls make 96000 samples, or 2 seconds.
    MixFor(m, 48000 * 2, 480);
    EXPECT_EQ(m.mixedSamples(), 96000);
    EXPECT_DOUBLE_EQ(m.dspTime(), 2.0);
}

TEST(Mixer, ListenerVolumeZeroSilencesEverythingButTimeGoesOn) {
    Mixer m;
    auto clip = ConstantClip(4800, 0.9f);
    m.SetListenerVolume(0.0f);
    VoiceParams flat;
    flat.clip = clip.get();
    VoiceParams placed = flat;
    // Distance 2 lies between minDistance 1 and maxDistance 50, so this voice would be audible if
    // the listener volume were not zero.
    placed.spatial = {{2, 0, 0}, 1.0f, 1.0f, 50.0f};
    VoiceParams looping = flat;
    looping.loop = true;
    VoiceId a = m.Play(flat), b = m.Play(placed);
    m.Play(looping);
    // 6000 frames outlast the 4800-frame clip, so both one-shots finish while the looping voice
    // goes round again.
    auto out = MixFor(m, 6000);
    EXPECT_EQ(NonZeroFrames(out), 0);
    // Silent voices still run their course, so game code waiting on them does not hang.
    EXPECT_FALSE(m.IsActive(a));
    EXPECT_FALSE(m.IsActive(b));
    // The survivor is the looping voice, which has no end of its own and gives the sound expected
    // once the volume is back.
    EXPECT_EQ(m.activeVoiceCount(), 1);
    m.SetListenerVolume(1.0f);
    // Only some sound is asked for, so a restored volume that fades in would pass as well.
    out = MixFor(m, 2048);
    EXPECT_GT(NonZeroFrames(out), 0);
}

TEST(Mixer, MutedVoiceIsSilentAndKeepsItsPlace) {
    Mixer m;
    auto clip = ConstantClip(48000);
    VoiceParams p;
    p.clip = clip.get();
    p.mute = true;
    VoiceId id = m.Play(p);
    auto out = MixFor(m, 4800);
    EXPECT_EQ(NonZeroFrames(out), 0);
    // 4800 muted frames are 0.1 seconds: muting drops the sound but the playback position moves
    // on, unlike pausing.
    EXPECT_NEAR(m.GetTime(id), 0.1, 1e-9);
    m.SetMute(id, false);
    out = MixFor(m, 512);
    // Unmuting fades in over one buffer instead of clicking on.
    EXPECT_EQ(out[0], 0.0f);
    // The gain climbs from 0 to 1 across the 512 frames. At frame 256 it is one half, and 0.5 *
    // 0.5 = 0.25; at frame 511 it is almost 1, which leaves the clip value 0.5.
    EXPECT_NEAR(out[2 * 256], 0.25f, 0.01f);
    EXPECT_NEAR(out[2 * 511], 0.5f, 0.01f);
    out = MixFor(m, 512);
    // The next buffer starts at full gain, so this comparison can be exact.
    EXPECT_EQ(out[0], 0.5f);
}

// Gains of a constant mono clip after the first buffer (no ramp in the way).
struct Gains { float left, right; };
Gains PlacedGains(Vector3 source, Vector3 listener, Vector3 right, float blend = 1.0f, float minD = 1.0f,
                  float maxD = 20.0f) {
    // A new mixer for each call keeps listener position, voices and gain ramps from carrying over
    // between measurements.
    Mixer m;
    m.SetListener(listener, right);
    auto clip = ConstantClip(48000, 1.0f);
    VoiceParams p;
    p.clip = clip.get();
    p.spatial = {source, blend, minD, maxD};
    m.Play(p);
    auto out = MixFor(m, 1024);
    // The clip holds 1.0, so the samples read here are the gains themselves. Frame 1000 lies in
    // the second buffer, frames 512 to 1023.
    return {out[2 * 1000], out[2 * 1000 + 1]};
}

TEST(Mixer, PlacedSourcesPanWithConstantPower) {
    const Vector3 origin{}, right{1, 0, 0};
    // The sources around the origin stay within minDistance 1, so distance takes nothing off and
    // the values show panning alone.
    Gains onRight = PlacedGains({0.5f, 0, 0}, origin, right);
    EXPECT_NEAR(onRight.left, 0.0f, 1e-6f);
    EXPECT_NEAR(onRight.right, 1.0f, 1e-6f);
    Gains onLeft = PlacedGains({-0.5f, 0, 0}, origin, right);
    EXPECT_NEAR(onLeft.left, 1.0f, 1e-6f);
    EXPECT_NEAR(onLeft.right, 0.0f, 1e-6f);
    Gains ahead = PlacedGains({0, 0, 0.5f}, origin, right);
    // Constant power means left² + right² = 1. Straight ahead both sides are equal, so each is the
    // root of one half, about 0.707, rather than 0.5.
    EXPECT_NEAR(ahead.left, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(ahead.right, std::sqrt(0.5f), 1e-5f);
    Gains frontRight = PlacedGains({0.5f, 0, 0.5f}, origin, right);
    EXPECT_GT(frontRight.right, frontRight.left);
    EXPECT_NEAR(frontRight.left * frontRight.left + frontRight.right * frontRight.right, 1.0f, 1e-5f);

    // The pan follows the listener: turned around (right = -X), +X is on the left.
    Gains turned = PlacedGains({3.5f, 0, 0}, {3, 0, 0}, {-1, 0, 0});
    // The source is +0.5 on X from the listener; against a right vector of -X that is -0.5, which
    // puts it fully left.
    EXPECT_GT(turned.left, 0.99f);
    EXPECT_LT(turned.right, 1e-3f);
}

TEST(Mixer, DistanceRollsOffToSilenceAtMaxDistance) {
    const Vector3 origin{}, right{1, 0, 0};
    // The root of the summed squares undoes the pan, leaving the distance gain whatever the
    // direction.
    auto level = [&](float d) {
        Gains g = PlacedGains({0, 0, d}, origin, right, 1.0f, 2.0f, 20.0f);
        return std::sqrt(g.left * g.left + g.right * g.right);
    };
    EXPECT_NEAR(level(1.0f), 1.0f, 1e-5f);   // inside minDistance: full
    EXPECT_NEAR(level(2.0f), 1.0f, 1e-5f);
    float l4 = level(4.0f), l10 = level(10.0f), l19 = level(19.0f);
    // The curve is (min/d - min/max) / (1 - min/max), with min/max = 0.1. At 4 it gives (0.5 -
    // 0.1) / 0.9 = 0.444, at 2 exactly 1 and at 20 exactly 0. A plain min/d would still be at 0.1
    // there and cut off with a jump.
    EXPECT_NEAR(l4, (2.0f / 4 - 0.1f) / 0.9f, 1e-5f);
    EXPECT_GT(l4, l10);
    EXPECT_GT(l10, l19);
    EXPECT_GT(l19, 0.0f);
    EXPECT_EQ(level(20.0f), 0.0f);
    EXPECT_EQ(level(500.0f), 0.0f);           // beyond maxDistance: silent
}

TEST(Mixer, SpatialBlendMixesFlatAndPlacedSound) {
    // A source far beyond maxDistance: only its 2D share is heard.
    Gains half = PlacedGains({0, 0, 100}, {}, {1, 0, 0}, 0.5f);
    // The flat half gives 0.5 * 1 on each side and the placed half gives 0.5 * 0.
    EXPECT_NEAR(half.left, 0.5f, 1e-5f);
    EXPECT_NEAR(half.right, 0.5f, 1e-5f);
    Gains flat = PlacedGains({0, 0, 100}, {}, {1, 0, 0}, 0.0f);
    // At blend 0 the position has no effect, and a flat mono clip reaches each side at full gain,
    // not at the 0.707 of a centred placed source.
    EXPECT_NEAR(flat.left, 1.0f, 1e-5f);
}

TEST(Mixer, StereoClipKeepsItsSidesIn2DAndFoldsToMonoIn3D) {
    std::vector<float> data;
    for (int i = 0; i < 2048; ++i) data.insert(data.end(), {0.8f, 0.2f});
    AudioClip clip("Test/Stereo", data, 2, 48000);
    {
        Mixer m;
        VoiceParams p;
        p.clip = &clip;
        m.Play(p);
        auto out = MixFor(m, 1024);
        // Samples 200 and 201 are the left and right of frame 100.
        EXPECT_FLOAT_EQ(out[200], 0.8f);
        EXPECT_FLOAT_EQ(out[201], 0.2f);
    }
    {
        Mixer m;
        VoiceParams p;
        p.clip = &clip;
        p.spatial = {{1, 0, 0}, 1.0f, 5.0f, 50.0f};  // hard right, inside minDistance
        m.Play(p);
        auto out = MixFor(m, 1024);
        EXPECT_NEAR(out[200], 0.0f, 1e-6f);
        // Both channels are averaged before panning, (0.8 + 0.2) / 2 = 0.5, and the pan then sends
        // all of it right.
        EXPECT_NEAR(out[201], 0.5f, 1e-6f);
    }
}

TEST(Mixer, LoopPauseStopAndTime) {
    Mixer m;
    auto clip = ConstantClip(1000);
    VoiceParams p;
    p.clip = clip.get();
    p.loop = true;
    VoiceId id = m.Play(p);
    auto out = MixFor(m, 2500);
    // Two and a half passes without one silent frame, so the loop seam leaves no gap; the position
    // has wrapped to 500.
    EXPECT_EQ(NonZeroFrames(out), 2500);
    EXPECT_NEAR(m.GetTime(id), 500.0 / 48000.0, 1e-9);

    m.SetPaused(id, true);
    EXPECT_TRUE(m.IsPaused(id));
    out = MixFor(m, 1000);
    EXPECT_EQ(NonZeroFrames(out), 0);
    EXPECT_NEAR(m.GetTime(id), 500.0 / 48000.0, 1e-9);
    m.SetPaused(id, false);

    m.SetTime(id, 900.0 / 48000.0);
    m.SetLoop(id, false);
    out = MixFor(m, 1000);
    // From position 900 of 1000, with looping off, 100 frames remain before the voice ends.
    EXPECT_EQ(NonZeroFrames(out), 100);
    EXPECT_FALSE(m.IsActive(id));

    VoiceId again = m.Play(p);
    EXPECT_NE(again, id) << "a reused slot carries a new generation";
    m.Stop(id);  // stale: must not touch the new voice
    EXPECT_TRUE(m.IsActive(again));
    m.Stop(again);
    EXPECT_FALSE(m.IsActive(again));
}

TEST(Mixer, OwnerCommandsReachEveryVoiceOfASource) {
    Mixer m;
    auto clip = ConstantClip(48000);
    VoiceParams p;
    p.clip = clip.get();
    p.owner = 7;
    VoiceId a = m.Play(p), b = m.Play(p);
    p.owner = 8;
    VoiceId other = m.Play(p);
    // The new placement arrives before the first Mix, so silence is expected from the very first
    // frame.
    m.SetOwnerSpatial(7, {{0, 0, 1000}, 1.0f, 1.0f, 10.0f});
    m.SetOwnerPaused(7, true);
    EXPECT_TRUE(m.IsPaused(a) && m.IsPaused(b));
    EXPECT_FALSE(m.IsPaused(other));
    m.SetOwnerPaused(7, false);
    m.StopOwner(8);
    auto out = MixFor(m, 1024);
    EXPECT_EQ(NonZeroFrames(out), 0) << "owner 7 is out of range, owner 8 stopped";
    // Being out of range only makes a voice inaudible; it keeps running and can be heard again if
    // its source moves closer.
    EXPECT_TRUE(m.IsActive(a));
    EXPECT_FALSE(m.IsActive(other));
}

TEST(Mixer, FullTableStealsTheOldestOneShot) {
    Mixer m;
    auto clip = ConstantClip(48000);
    VoiceParams loop;
    loop.clip = clip.get();
    loop.loop = true;
    VoiceParams shot;
    shot.clip = clip.get();
    VoiceId music = m.Play(loop);
    std::vector<VoiceId> shots;
    // Counting starts at 1 because the music voice holds one place, so this fills the table
    // exactly.
    for (int i = 1; i < Mixer::kMaxVoices; ++i) shots.push_back(m.Play(shot));
    EXPECT_EQ(m.activeVoiceCount(), Mixer::kMaxVoices);
    VoiceId extra = m.Play(shot);
    EXPECT_TRUE(m.IsActive(extra));
    EXPECT_TRUE(m.IsActive(music)) << "the older looping voice is kept";
    // The first shot is the oldest voice that does not loop, so it alone makes room and the total
    // stays at the limit.
    EXPECT_FALSE(m.IsActive(shots.front()));
    EXPECT_TRUE(m.IsActive(shots[1]));
    EXPECT_EQ(m.activeVoiceCount(), Mixer::kMaxVoices);
}

TEST(Mixer, DeletingAClipStopsItsVoices) {
    Mixer m;
    auto clip = ConstantClip(48000);
    VoiceParams p;
    p.clip = clip.get();
    VoiceId id = m.Play(p);
    clip.reset();
    // Checked before any Mix: the deletion itself has to end the voice, since a later Mix would
    // otherwise read freed samples.
    EXPECT_FALSE(m.IsActive(id));
    auto out = MixFor(m, 1024);
    EXPECT_EQ(NonZeroFrames(out), 0);
}

TEST(Mixer, BadParametersAreClampedNotTrusted) {
    Mixer m;
    auto clip = ConstantClip(100);
    VoiceParams p;
    EXPECT_FALSE(m.Play(p)) << "no clip";
    p.clip = clip.get();
    p.volume = NAN;
    p.pitch = -3.0f;
    p.clipTime = 1e30;
    p.spatial = {{NAN, 0, 0}, 7.0f, -1.0f, -5.0f};
    VoiceId id = m.Play(p);
    // Out-of-range values do not make Play refuse the voice; only the missing clip did.
    ASSERT_TRUE(id);
    auto out = MixFor(m, 512);
    for (float s : out) EXPECT_TRUE(std::isfinite(s));
    // A right vector of zero length cannot be normalised, as dividing by its length would yield
    // NaN.
    m.SetListener({NAN, 0, 0}, {0, 0, 0});
    m.SetPitch(id, INFINITY);
    out = MixFor(m, 512);
    for (float s : out) EXPECT_TRUE(std::isfinite(s));
}

TEST(Mixer, OutputIsClippedToFullScale) {
    Mixer m;
    auto clip = ConstantClip(4800, 1.0f);
    VoiceParams p;
    p.clip = clip.get();
    for (int i = 0; i < 4; ++i) m.Play(p);
    auto out = MixFor(m, 512);
    // Four voices at 1.0 add up to 4.0, and the output has to stop at exactly 1.0.
    EXPECT_EQ(out[0], 1.0f);
}

TEST(Mixer, CommandsFromTheGameThreadWhileMixing) {
    Mixer m;
    auto clip = ConstantClip(2000);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buffer(1024);
        while (!done.load()) m.Mix(buffer.data(), 512);
    });
    while (m.mixedSamples() == 0) std::this_thread::yield();
    // The audio thread has mixed at least once by now, so the commands below really overlap with
    // mixing.
    VoiceParams p;
    p.clip = clip.get();
    for (int i = 0; i < 3000; ++i) {
        // Pitch runs from 0.5 to 2.0, so the 2000-frame voices last between 4000 and 1000 output
        // frames and end at varying moments.
        p.pitch = 0.5f + (i % 7) * 0.25f;
        p.spatial.spatialBlend = (i % 2) ? 1.0f : 0.0f;
        VoiceId id = m.Play(p);
        m.SetSpatial(id, {{static_cast<float>(i % 11), 0, 1}, 1.0f, 1.0f, 30.0f});
        if (i % 3 == 0) m.Stop(id);
        (void)m.GetTime(id);
    }
    // The flag has to be set before join, or the mixing loop would never finish. Joining before
    // the scope ends keeps the mixer and clip alive for as long as the thread uses them.
    done = true;
    audio.join();
    EXPECT_LE(m.activeVoiceCount(), Mixer::kMaxVoices);
}

}  // namespace
}  // namespace eng
