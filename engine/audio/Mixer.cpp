/*
 * Keeps a fixed table of voices and sums the active ones into interleaved stereo buffers. Play
 * fills a slot and returns an index with a generation; later commands go through Find, which
 * ignores an id whose voice has gone. Commands and Mix share mutex_, so a change takes effect at a
 * buffer boundary and never inside one. For each due voice Mix calls Render, which asks
 * TargetGains for the new gains, ramps towards them while resampling the clip, and releases the
 * voice at its end. A process-wide registry lets a clip stop its voices in every live mixer before
 * its samples go away.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

// Cursor positions are 32.32 fixed point in clip frames: a pitch that is a ratio of
// small numbers (2, 0.5) steps exactly, so a voice's length in mixed samples is exact.
namespace {
constexpr int kFracBits = 32;
constexpr double kFracOne = 4294967296.0;  // 2^32
constexpr float kFracScale = 1.0f / 4294967296.0f;
constexpr float kMaxPitch = 16.0f;

// The fractional part of a cursor as a float in [0, 1). Through uint32 on purpose: a
// 64-bit unsigned to float conversion costs several instructions on x86.
inline float Frac(uint64_t pos) { return static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale; }

// The finite test comes first because std::clamp hands a NaN straight back. Infinity also takes
// the fallback, not the nearer bound.
float Sanitize(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

Vector3 SanitizeVector(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3{};
}

// Keeps 0 < minDistance <= maxDistance, which the rolloff in TargetGains divides by. A minimum of
// 10 with a maximum of 5 becomes 10 and 10.
VoiceSpatial SanitizeSpatial(const VoiceSpatial& s) {
    VoiceSpatial out;
    out.position = SanitizeVector(s.position);
    out.spatialBlend = Sanitize(s.spatialBlend, 0.0f, 1.0f, 0.0f);
    out.minDistance = Sanitize(s.minDistance, 0.001f, 1e9f, 1.0f);
    out.maxDistance = std::max(out.minDistance, Sanitize(s.maxDistance, 0.0f, 1e9f, 500.0f));
    return out;
}

// The cursor for `seconds` into a clip, kept inside the clip.
uint64_t CursorAt(double seconds, int rate, int frames) {
    // Needs at least one frame, or end - 1 would wrap around; Play ensures it by refusing empty
    // clips. Seeking to 1 s in a 48000-frame clip at 48000 Hz gives frame 48000, which is pulled
    // back to end - 1, just inside the last frame.
    double frame = std::isfinite(seconds) ? std::clamp(seconds * rate, 0.0, static_cast<double>(frames)) : 0.0;
    uint64_t end = static_cast<uint64_t>(frames) << kFracBits;
    return std::min(static_cast<uint64_t>(frame * kFracOne), end - 1);
}

// Every mixer alive, so a clip being deleted can stop its voices wherever they play.
struct Registry {
    // Locked before a mixer's own mutex_, as ForgetClipEverywhere does. Code that already holds a
    // mutex_ must not take this one, or the two orders can deadlock.
    std::mutex mutex;
    std::vector<Mixer*> mixers;
};
Registry& Mixers() {
    // Never deleted: clips cached in other statics may be destroyed after it at exit.
    static Registry* r = new Registry;
    return *r;
}

// Generations come from one counter for the whole process, so a voice id kept across a
// mixer's replacement (the device reopened) can never name a voice of the new mixer.
std::atomic<uint32_t> g_generation{0};
uint32_t NextGeneration() {
    // Zero means "no voice" in a VoiceId, so when the 32-bit counter wraps to 0 another number is
    // drawn.
    uint32_t g = g_generation.fetch_add(1, std::memory_order_relaxed) + 1;
    return g ? g : g_generation.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

// One slot of the table. The clip's sample pointer and format are copied in by Play and not owned,
// so the clip must call ForgetClip before its samples are freed. Between buffers an active voice
// keeps pos < end.
struct Mixer::Voice {
    const AudioClip* clip = nullptr;
    const float* data = nullptr;
    int channels = 1;
    int clipRate = kSampleRate;
    uint64_t end = 0;   // clip frames in fixed point
    uint64_t pos = 0;
    uint64_t step = 0;
    float volume = 1, pitch = 1;
    bool loop = false, mute = false, paused = false;
    bool active = false;
    bool started = false;   // first buffer mixed: gains ramp from here on
    // Counted on the mixed_ clock. A negative or already passed value means the start of the next
    // buffer.
    int64_t startSample = 0;
    VoiceSpatial spatial;
    uint32_t owner = 0;
    uint32_t generation = 0;
    // Start order within this mixer, used to find the oldest voice; unlike generation it is 64
    // bits wide.
    uint64_t serial = 0;
    float gain[4] = {0, 0, 0, 0};  // current: L<-L, L<-R, R<-L, R<-R (mono uses [0], [2])

    void SetPitch(float p) {
        pitch = Sanitize(p, 0.0f, kMaxPitch, 1.0f);
        // Clip frames to advance per output frame, in 32.32. A 24000 Hz clip at pitch 2 gives 2 *
        // 24000 / 48000 = 1 frame, so step is exactly 2^32. Pitch 0 gives step 0 and the cursor
        // stands still.
        step = static_cast<uint64_t>(std::llround(static_cast<double>(pitch) * clipRate / kSampleRate * kFracOne));
    }
};

Mixer::Mixer() : voices_(new Voice[kMaxVoices]) {
    auto& r = Mixers();
    std::lock_guard lock(r.mutex);
    r.mixers.push_back(this);
}

Mixer::~Mixer() {
    {
        // Unregistering takes the registry lock, so it waits for a running ForgetClipEverywhere to
        // finish with this mixer before the voices are deleted.
        auto& r = Mixers();
        std::lock_guard lock(r.mutex);
        std::erase(r.mixers, this);
    }
    delete[] voices_;
}

// ---- lookup -----------------------------------------------------------------------------

Mixer::Voice* Mixer::Find(VoiceId id) {
    // Callers must hold mutex_, and may use the returned pointer only while they do.
    if (!id || id.index >= static_cast<uint32_t>(kMaxVoices)) return nullptr;
    Voice& v = voices_[id.index];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Release(Voice& v) {
    // Releasing an idle slot must do nothing, or active_ would be counted down twice; StopAll
    // relies on this when it passes every slot.
    if (!v.active) return;
    v.active = false;
    v.clip = nullptr;
    v.data = nullptr;
    --active_;
}

// ---- commands -------------------------------------------------------------------------

VoiceId Mixer::Play(const VoiceParams& p) {
    // A clip with no frames would give end 0, and the wrap pos % end in Render needs a non-zero
    // end.
    if (!p.clip || p.clip->samples() <= 0) return {};
    std::lock_guard lock(mutex_);
    // Rearms the overload message only once fewer than half the slots are in use, so hovering
    // around a full table does not log on every steal.
    if (active_ < kMaxVoices / 2) stealLogged_ = false;
    Voice* slot = nullptr;
    for (int i = 0; i < kMaxVoices && !slot; ++i)
        if (!voices_[i].active) slot = &voices_[i];
    if (!slot) {
        // Full: the oldest one-shot goes first, since it is the nearest to its end anyway.
        Voice* oldestOneShot = nullptr;
        Voice* oldest = nullptr;
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = voices_[i];
            if (!oldest || v.serial < oldest->serial) oldest = &v;
            if (!v.loop && (!oldestOneShot || v.serial < oldestOneShot->serial)) oldestOneShot = &v;
        }
        // With loops of serial 1 and 2 and a one-shot of serial 9, the one-shot goes although it
        // is the newest. A loop is stopped only when all the voices loop.
        slot = oldestOneShot ? oldestOneShot : oldest;
        if (!stealLogged_) {
            // Logging here is on the game thread; once per overload keeps the log readable.
            Log::Line("Mixer: all " + std::to_string(kMaxVoices) + " voices busy, stopped the oldest for " +
                      p.clip->name());
            stealLogged_ = true;
        }
        // Counts the stolen voice out before the new one is counted in below, which keeps active_
        // within kMaxVoices.
        Release(*slot);
    }
    Voice& v = *slot;
    v.clip = p.clip;
    v.data = p.clip->data();
    v.channels = p.clip->channels();
    v.clipRate = p.clip->frequency();
    v.end = static_cast<uint64_t>(p.clip->samples()) << kFracBits;
    // SetPitch and CursorAt both read clipRate, so it has to be set before them.
    v.SetPitch(p.pitch);
    v.pos = CursorAt(p.clipTime, v.clipRate, p.clip->samples());
    v.volume = Sanitize(p.volume, 0.0f, 1.0f, 0.0f);
    v.loop = p.loop;
    v.mute = p.mute;
    v.paused = false;
    // The slot still holds the previous voice's gains; clearing this makes Render overwrite them
    // instead of ramping from them.
    v.started = false;
    // A start at 1.5 s becomes sample 72000. Negative and non-finite times become -1, which means
    // start at once.
    v.startSample = p.startDspTime >= 0 && std::isfinite(p.startDspTime)
                        ? static_cast<int64_t>(std::llround(p.startDspTime * kSampleRate))
                        : -1;
    v.spatial = SanitizeSpatial(p.spatial);
    v.owner = p.owner;
    v.serial = ++serial_;
    v.generation = NextGeneration();
    v.active = true;
    ++active_;
    return {static_cast<uint32_t>(slot - voices_), v.generation};
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) Release(*v);
}

void Mixer::StopOwner(uint32_t owner) {
    // Owner 0 marks voices without a group, so matching it would stop unrelated sounds.
    if (owner == 0) return;
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) Release(voices_[i]);
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i) Release(voices_[i]);
}

void Mixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    // A paused voice keeps its slot and cursor because Mix skips it. If its scheduled start passes
    // meanwhile, it begins with the first buffer after it is resumed.
    if (Voice* v = Find(id)) v->paused = paused;
}

void Mixer::SetOwnerPaused(uint32_t owner, bool paused) {
    if (owner == 0) return;
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) voices_[i].paused = paused;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = Sanitize(volume, 0.0f, 1.0f, 0.0f);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->SetPitch(pitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    // Render reads the flag when the cursor reaches the end, so turning looping off lets the
    // current pass play out.
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::SetMute(VoiceId id, bool mute) {
    std::lock_guard lock(mutex_);
    // Muting only drives the target gains to zero: the voice fades over one buffer and its cursor
    // keeps moving.
    if (Voice* v = Find(id)) v->mute = mute;
}

void Mixer::SetOwnerMute(uint32_t owner, bool mute) {
    if (owner == 0) return;
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) voices_[i].mute = mute;
}

void Mixer::SetSpatial(VoiceId id, const VoiceSpatial& spatial) {
    // Done before locking, so the audio thread is not kept waiting for it.
    VoiceSpatial s = SanitizeSpatial(spatial);
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->spatial = s;
}

void Mixer::SetOwnerSpatial(uint32_t owner, const VoiceSpatial& spatial) {
    if (owner == 0) return;
    VoiceSpatial s = SanitizeSpatial(spatial);
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[i].active && voices_[i].owner == owner) voices_[i].spatial = s;
}

void Mixer::SetTime(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    // The clip's length is recovered from end. A scheduled start time is left as it was; only the
    // place in the clip changes.
    v->pos = CursorAt(seconds, v->clipRate, static_cast<int>(v->end >> kFracBits));
}

bool Mixer::IsActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

bool Mixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->paused;
}

bool Mixer::IsStarted(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v && v->started;
}

double Mixer::GetTime(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    // Position in the clip, not time played: at pitch 2 it advances two seconds per second mixed.
    // It moves in steps of a buffer.
    return v ? static_cast<double>(v->pos) / kFracOne / v->clipRate : 0.0;
}

int Mixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void Mixer::SetListener(Vector3 position, Vector3 right) {
    Vector3 r = SanitizeVector(right).normalized();
    std::lock_guard lock(mutex_);
    listenerPosition_ = SanitizeVector(position);
    // A normalized direction has squared length 1, so 0.5 separates it from one that had no usable
    // length, which is replaced by the default right vector.
    listenerRight_ = r.sqrMagnitude() > 0.5f ? r : Vector3::right();
}

void Mixer::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = Sanitize(volume, 0.0f, 1.0f, 0.0f);
}

float Mixer::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listenerVolume_;
}

void Mixer::ForgetClip(const AudioClip* clip) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kMaxVoices; ++i)
        if (voices_[i].active && voices_[i].clip == clip) Release(voices_[i]);
}

void Mixer::ForgetClipEverywhere(const AudioClip* clip) {
    auto& r = Mixers();
    // Held across the whole loop so that no mixer can be destroyed during it. Since Mix holds
    // mutex_ for a full buffer, none of these mixers is still reading the clip on return.
    std::lock_guard lock(r.mutex);
    for (Mixer* m : r.mixers) m->ForgetClip(clip);
}

// ---- mixing ---------------------------------------------------------------------------

void Mixer::TargetGains(const Voice& v, float g[4]) const {
    float volume = v.mute ? 0.0f : v.volume * listenerVolume_;
    float blend = v.spatial.spatialBlend;
    float flat = volume * (1.0f - blend);
    float panL = 0.0f, panR = 0.0f;
    if (blend > 0.0f && volume > 0.0f) {
        Vector3 toSource = v.spatial.position - listenerPosition_;
        float d = toSource.magnitude();
        float lo = v.spatial.minDistance, hi = v.spatial.maxDistance;
        float att;
        // With lo 1, hi 5 and d 2 this gives (0.5 - 0.2) / (1 - 0.2) = 0.375. When lo equals hi
        // one of the first two branches catches every distance, so the division by zero is not
        // reached.
        if (d <= lo) att = 1.0f;
        else if (d >= hi) att = 0.0f;
        else att = (lo / d - lo / hi) / (1.0f - lo / hi);
        // A source almost on top of the listener has no usable direction and is centred.
        float pan = d > 1e-4f ? Mathf::Clamp(Vector3::Dot(toSource / d, listenerRight_), -1.0f, 1.0f) : 0.0f;
        // Maps pan -1..1 to an angle of 0..pi/2. Pan 0 gives pi/4 and about 0.707 on both sides;
        // pan 1 gives only the right.
        float theta = (pan + 1.0f) * (Mathf::PI * 0.25f);
        float placed = volume * blend * att;
        panL = placed * std::cos(theta);
        panR = placed * std::sin(theta);
    }
    if (v.channels == 1) {
        g[0] = flat + panL;
        g[1] = 0.0f;
        g[2] = flat + panR;
        g[3] = 0.0f;
    } else {
        // The positioned part uses the average of both clip channels, hence the halves, while the
        // flat part keeps left and right apart.
        g[0] = flat + panL * 0.5f;
        g[1] = panL * 0.5f;
        g[2] = panR * 0.5f;
        g[3] = flat + panR * 0.5f;
    }
}

// Adds the voice to out from frame `begin` on, leaving what other voices wrote. Needs begin <
// frames and mutex_ held, and may release v.
void Mixer::Render(Voice& v, float* out, int begin, int frames) {
    float target[4];
    TargetGains(v, target);
    if (!v.started) {
        // The first buffer starts at full gain: a ramp up from zero would soften the clip's own
        // attack.
        std::memcpy(v.gain, target, sizeof target);
        v.started = true;
    }
    const int n = frames - begin;
    // Both the old and the new gains must be zero; a voice just muted still has its fade to play.
    const bool silent = v.gain[0] == 0 && v.gain[1] == 0 && v.gain[2] == 0 && v.gain[3] == 0 && target[0] == 0 &&
                        target[1] == 0 && target[2] == 0 && target[3] == 0;
    if (silent) {
        // Nothing to hear: move the cursor on as the samples would have.
        uint64_t advanced = v.pos + v.step * static_cast<uint64_t>(n);
        // Follows the same end rules as the audible path. With end at 100 frames, a loop at 90
        // that advances 480 lands on 570 % 100 = 70.
        if (advanced < v.end) v.pos = advanced;
        else if (v.loop) v.pos = advanced % v.end;
        else Release(v);
        return;
    }

    // Gains live in scalars so they stay in registers through the loops.
    const float invN = 1.0f / static_cast<float>(n);
    float g0 = v.gain[0], g1 = v.gain[1], g2 = v.gain[2], g3 = v.gain[3];
    // Going from 0 to 1 over 480 frames plays the last frame at 479/480, and the next buffer opens
    // at exactly 1.
    const float d0 = (target[0] - g0) * invN, d1 = (target[1] - g1) * invN;
    const float d2 = (target[2] - g2) * invN, d3 = (target[3] - g3) * invN;
    // Stored only after the old gains were read above. Keeping the target, not the summed scalars,
    // stops rounding from building up between buffers.
    std::memcpy(v.gain, target, sizeof target);

    // No aliasing between clip and output lets the loads run ahead of the stores.
    const float* __restrict data = v.data;
    const uint64_t frameCount = v.end >> kFracBits;
    // Frames whose next sample is still inside the clip: no wrap or end checks there.
    const uint64_t safeEnd = (frameCount - 1) << kFracBits;
    const uint64_t step = v.step;
    const bool mono = v.channels == 1;
    uint64_t pos = v.pos;
    float* __restrict o = out + 2 * begin;
    int left = n;
    while (left > 0) {
        if (pos < safeEnd) {
            int run = left;
            if (step > 0) {
                // Rounds up to the number of output frames that start before safeEnd. With safeEnd
                // 9, pos 5 and step 1.5 it gives 3: reads at 5, 6.5 and 8, then 9.5 leaves the
                // loop. The comparison stays in 64 bits because a tiny step can make the count too
                // large for int.
                uint64_t need = (safeEnd - pos + step - 1) / step;
                if (need < static_cast<uint64_t>(run)) run = static_cast<int>(need);
            }
            if (mono) {
                // Each frame's gain is computed from k, not accumulated: a running sum
                // would chain every frame on the previous add's latency.
                for (int k = 0; k < run; ++k) {
                    const uint64_t i = pos >> kFracBits;
                    const float f = Frac(pos);
                    // Linear interpolation: at position 5.25 the result is three quarters of frame
                    // 5 and one quarter of frame 6.
                    const float a = data[i];
                    const float sample = a + (data[i + 1] - a) * f;
                    const float fk = static_cast<float>(k);
                    o[2 * k] += sample * (g0 + d0 * fk);
                    o[2 * k + 1] += sample * (g2 + d2 * fk);
                    pos += step;
                }
            } else {
                for (int k = 0; k < run; ++k) {
                    // Samples are interleaved, so the frame number is doubled and the same channel
                    // of the next frame lies two floats on.
                    const uint64_t i = (pos >> kFracBits) * 2;
                    const float f = Frac(pos);
                    const float a = data[i], b = data[i + 1];
                    const float l = a + (data[i + 2] - a) * f;
                    const float r = b + (data[i + 3] - b) * f;
                    const float fk = static_cast<float>(k);
                    o[2 * k] += l * (g0 + d0 * fk) + r * (g1 + d1 * fk);
                    o[2 * k + 1] += l * (g2 + d2 * fk) + r * (g3 + d3 * fk);
                    pos += step;
                }
            }
            // k starts again at 0 in the next run, so the base gains must move on by the frames
            // just written.
            const float fr = static_cast<float>(run);
            g0 += d0 * fr;
            g1 += d1 * fr;
            g2 += d2 * fr;
            g3 += d3 * fr;
            o += 2 * run;
            left -= run;
            continue;
        }
        if (pos >= v.end) {
            if (!v.loop) {
                Release(v);
                return;
            }
            // The remainder keeps the overshoot, so a loop stays in time: 101.5 in a 100-frame
            // clip resumes at 1.5. It also covers a high pitch that jumps several laps of a very
            // short clip.
            pos %= v.end;
            continue;
        }
        // The last frame of the clip: its partner is the first frame when looping, else itself.
        const uint64_t i = pos >> kFracBits;
        const uint64_t j = v.loop ? 0 : i;
        const float f = Frac(pos);
        if (mono) {
            const float sample = data[i] + (data[j] - data[i]) * f;
            o[0] += sample * g0;
            o[1] += sample * g2;
        } else {
            const float l = data[2 * i] + (data[2 * j] - data[2 * i]) * f;
            const float r = data[2 * i + 1] + (data[2 * j + 1] - data[2 * i + 1]) * f;
            o[0] += l * g0 + r * g1;
            o[1] += l * g2 + r * g3;
        }
        // One output frame per pass here; at a low pitch several of them fall within the clip's
        // last frame.
        g0 += d0;
        g1 += d1;
        g2 += d2;
        g3 += d3;
        o += 2;
        pos += step;
        --left;
    }
    // A one-shot that reached its end exactly on the buffer's last frame ends now, so
    // IsActive turns false without waiting for another buffer.
    if (pos >= v.end) {
        if (!v.loop) {
            Release(v);
            return;
        }
        pos %= v.end;
    }
    v.pos = pos;
}

void Mixer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Cleared first because Render only adds, so with no voice due the buffer is silence.
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    std::lock_guard lock(mutex_);
    const int64_t first = mixed_.load(std::memory_order_relaxed);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = voices_[i];
        if (!v.active || v.paused) continue;
        int begin = 0;
        // With first 48000 and 480 frames, a start at 48100 begins at frame 100 of this buffer,
        // while one at 48480 waits for the next.
        if (v.startSample > first) {
            if (v.startSample >= first + frames) continue;
            begin = static_cast<int>(v.startSample - first);
        }
        Render(v, out, begin, frames);
    }
    // Clamped after all voices are summed, since loud voices may partly cancel each other.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Advanced after rendering, so a thread that reads the new clock value does so after those
    // samples were mixed.
    mixed_.store(first + frames, std::memory_order_release);
}

}  // namespace eng
