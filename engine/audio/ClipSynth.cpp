/*
 * Builds an audio clip from a JSON recipe of tones and noise. The text is parsed, checked and
 * turned into a Recipe of segments, then each sounding note is added into one float buffer, which
 * is scaled and clamped at the end. A Reader passes through the checking stage and holds the first
 * fault; once it has one, nothing is rendered. Segments follow one another unless they name a
 * start time, and overlapping ones sum. Noise comes from a seeded generator, so the same name and
 * recipe give the same noise.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {
namespace {

using Json = nlohmann::json;
constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Times are in seconds, and duration is the length of one note, not of the whole segment. An `at`
// of -1 means "after the previous segment"; ReadRecipe replaces it before end() is used.
struct Segment {
    Wave wave = Wave::Sine;
    std::vector<double> notes;  // Hz per note, 0 for a rest; one entry when "freq" is used
    double freqEnd = 0;         // glide target for a single "freq" tone (0: no glide)
    bool filtered = false;      // noise with a low-pass corner
    double duration = 0, volume = 1, attack = 0.002, decay = 0.01, duty = 0.5;
    double gap = 0, at = -1, pan = 0;
    int repeat = 1;

    double span() const { return duration * static_cast<double>(notes.size()); }
    // Gaps fall only between repeats. Three notes of 0.2 s from 1 s, played twice with a gap of
    // 0.1, end at 1 + 2 * 0.6 + 0.1 = 2.3 s.
    double end() const { return at + repeat * span() + (repeat - 1) * gap; }
};

// A negative length means none was given, and Build then takes the latest segment end.
struct Recipe {
    int rate = 48000;
    int channels = 1;
    double volume = 1;
    double length = -1;
    uint32_t seed = 0;
    std::vector<Segment> segments;
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Reads fields off the parsed recipe and keeps the first fault.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Returns false in all cases, so a check can report and leave in one statement. Later faults
    // do not replace the first.
    bool Fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = source_ + ": " + (field.empty() ? "" : field + ": ") + what;
        return false;
    }
    const std::string& error() const { return error_; }

    // Refuses misspelt keys, which would otherwise pass unnoticed as absent optional fields.
    // "comment" is accepted in any object checked here. `path` is empty or ends in a dot, so
    // "segments[0]." and "freq" join into a full field name.
    bool Known(const Json& obj, const std::string& path, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = it.key() == "comment";
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return Fail(path + it.key(), "unknown field");
        }
        return true;
    }

    // Absent keys keep `out`; present ones must be numbers inside [lo, hi].
    bool Number(const Json& obj, const char* key, const std::string& path, double lo, double hi, double& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(path + key, "expected a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi)
            return Fail(path + key, "must be between " + Num(lo) + " and " + Num(hi) + " (got " + Num(v) + ")");
        out = v;
        return true;
    }

    bool Integer(const Json& obj, const char* key, const std::string& path, int64_t lo, int64_t hi, int64_t& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer()) return Fail(path + key, "expected a whole number");
        // An unsigned value above INT64_MAX would turn negative in the cast. Lowering it to
        // INT64_MAX first lets the range check report it as too large.
        int64_t v = it->is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(it->get<uint64_t>(), INT64_MAX))
                                             : it->get<int64_t>();
        if (v < lo || v > hi)
            return Fail(path + key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi) +
                                        " (got " + std::to_string(v) + ")");
        out = v;
        return true;
    }

private:
    std::string source_;
    std::string error_;
};

// "A4" = 440 Hz; sharps with '#', flats with 'b'.
bool NoteFrequency(const std::string& name, double& hz) {
    if (name == "-" || name == "rest") {
        hz = 0;
        return true;
    }
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return false;
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return false;
    // Counted from C, where each octave starts, which is why A is 9 and not 0.
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    // Exactly one digit must remain, so "C10" and "C-1" are refused. For "C#" the size test fails
    // first, and the missing digit is never looked at.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    int octave = name[i] - '0';
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz, and C4 gives 60, about 261.6 Hz. An accidental may
    // cross the octave: Cb4 gives 59, the same as B3.
    int midi = 12 * (octave + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool ReadWave(Reader& r, const Json& seg, const std::string& path, Wave& out) {
    auto it = seg.find("wave");
    if (it == seg.end()) return r.Fail(path + "wave", "missing (sine, square, saw, triangle or noise)");
    if (!it->is_string()) return r.Fail(path + "wave", "expected a string");
    const std::string w = it->get<std::string>();
    if (w == "sine") out = Wave::Sine;
    else if (w == "square") out = Wave::Square;
    else if (w == "saw") out = Wave::Saw;
    else if (w == "triangle") out = Wave::Triangle;
    else if (w == "noise") out = Wave::Noise;
    else return r.Fail(path + "wave", "unknown waveform " + Quote(w) + " (sine, square, saw, triangle or noise)");
    return true;
}

// Needs s.wave already set, because noise treats "freq" as a filter corner and may leave the pitch
// out altogether.
bool ReadPitch(Reader& r, const Json& seg, const std::string& path, int rate, Segment& s) {
    const double nyquist = rate / 2.0;
    auto freq = seg.find("freq");
    auto notes = seg.find("notes");
    if (freq != seg.end() && notes != seg.end()) return r.Fail(path + "notes", "give either freq or notes, not both");
    auto checkHz = [&](const Json& v, const std::string& field, double& hz) {
        if (!v.is_number()) return r.Fail(field, "expected a frequency in Hz");
        hz = v.get<double>();
        if (!std::isfinite(hz) || hz <= 0 || hz > nyquist)
            return r.Fail(field, "must be above 0 and at most " + Num(nyquist) + " Hz (got " + Num(hz) + ")");
        return true;
    };
    if (freq != seg.end()) {
        double a = 0, b = 0;
        if (freq->is_array()) {
            if (freq->size() != 2) return r.Fail(path + "freq", "expected [start, end]");
            if (!checkHz((*freq)[0], path + "freq[0]", a) || !checkHz((*freq)[1], path + "freq[1]", b)) return false;
        } else {
            if (!checkHz(*freq, path + "freq", a)) return false;
            // Equal ends mean no glide in RenderTone.
            b = a;
        }
        s.notes = {a};
        s.freqEnd = b;
        s.filtered = s.wave == Wave::Noise;
        return true;
    }
    // Noise given as notes stays unfiltered: the frequencies do not shape it, but a rest still
    // leaves silence.
    if (notes != seg.end()) {
        if (!notes->is_array() || notes->empty()) return r.Fail(path + "notes", "expected a non-empty list");
        for (size_t i = 0; i < notes->size(); ++i) {
            const Json& n = (*notes)[i];
            const std::string field = path + "notes[" + std::to_string(i) + "]";
            double hz = 0;
            if (n.is_string()) {
                if (!NoteFrequency(n.get<std::string>(), hz))
                    return r.Fail(field, "unknown note " + Quote(n.get<std::string>()) +
                                             " (use names like C4, F#5, Bb3, a frequency, or \"-\" for a rest)");
            } else if (n.is_number() && n.get<double>() == 0) {
                // Zero is a rest and has to be caught before checkHz, which refuses it.
                hz = 0;
            } else if (!checkHz(n, field, hz)) {
                return false;
            }
            s.notes.push_back(hz);
        }
        return true;
    }
    if (s.wave != Wave::Noise) return r.Fail(path + "freq", "missing (give freq or notes)");
    s.notes = {1.0};  // plain white noise: one "note" that only carries the duration
    return true;
}

bool ReadSegment(Reader& r, const Json& seg, const std::string& path, const Recipe& recipe, Segment& s) {
    // Drops the trailing dot, so the message names "segments[2]" rather than "segments[2].".
    if (!seg.is_object()) return r.Fail(path.substr(0, path.size() - 1), "expected an object");
    if (!r.Known(seg, path, {"wave", "freq", "notes", "duration", "volume", "attack", "decay", "duty", "repeat",
                             "gap", "at", "pan"}))
        return false;
    if (!ReadWave(r, seg, path, s.wave)) return false;
    if (!ReadPitch(r, seg, path, recipe.rate, s)) return false;
    // Number accepts an absent key, so a required field needs its own test.
    if (!seg.contains("duration")) return r.Fail(path + "duration", "missing (seconds)");
    s.duration = 0;
    if (!r.Number(seg, "duration", path, 0.0005, 30, s.duration)) return false;
    int64_t repeat = 1;
    if (!r.Number(seg, "volume", path, 0, 1, s.volume) || !r.Number(seg, "attack", path, 0, 30, s.attack) ||
        !r.Number(seg, "decay", path, 0, 30, s.decay) || !r.Number(seg, "duty", path, 0.05, 0.95, s.duty) ||
        !r.Integer(seg, "repeat", path, 1, 1000, repeat) || !r.Number(seg, "gap", path, 0, 30, s.gap) ||
        !r.Number(seg, "at", path, 0, ClipSynth::kMaxLength, s.at) || !r.Number(seg, "pan", path, -1, 1, s.pan))
        return false;
    s.repeat = static_cast<int>(repeat);
    if (seg.contains("duty") && s.wave != Wave::Square) return r.Fail(path + "duty", "only square waves have a duty");
    return true;
}

bool ReadRecipe(Reader& r, const Json& doc, const std::string& name, Recipe& recipe) {
    if (!doc.is_object()) return r.Fail("", "expected an object with \"segments\"");
    if (!r.Known(doc, "", {"rate", "channels", "volume", "length", "seed", "segments"})) return false;
    // A seed of -1 stands for "not given"; the range check admits only 0 and up, so no recipe can
    // supply it.
    int64_t rate = 48000, channels = 1, seed = -1;
    if (!r.Integer(doc, "rate", "", 8000, 96000, rate) || !r.Integer(doc, "channels", "", 1, 2, channels) ||
        !r.Number(doc, "volume", "", 0, 1, recipe.volume) ||
        !r.Number(doc, "length", "", 0.001, ClipSynth::kMaxLength, recipe.length) ||
        !r.Integer(doc, "seed", "", 0, UINT32_MAX, seed))
        return false;
    recipe.rate = static_cast<int>(rate);
    recipe.channels = static_cast<int>(channels);
    if (seed >= 0) {
        recipe.seed = static_cast<uint32_t>(seed);
    } else {
        uint32_t h = 2166136261u;  // FNV-1a of the name
        // The multiplication wraps at 32 bits by design of the hash. Without a seed, renaming a
        // clip therefore changes its noise.
        for (unsigned char c : name) h = (h ^ c) * 16777619u;
        recipe.seed = h;
    }
    auto segs = doc.find("segments");
    if (segs == doc.end()) return r.Fail("segments", "missing");
    if (!segs->is_array() || segs->empty()) return r.Fail("segments", "expected a non-empty list");
    double cursor = 0;
    for (size_t i = 0; i < segs->size(); ++i) {
        Segment s;
        if (!ReadSegment(r, (*segs)[i], "segments[" + std::to_string(i) + "].", recipe, s)) return false;
        if (s.at < 0) s.at = cursor;
        // The cursor follows explicit starts too, even backwards. After a 1 s segment, one placed
        // at 0 and lasting 0.3 s makes the next default start 0.3, not 1.
        cursor = s.end();
        if (cursor > ClipSynth::kMaxLength)
            return r.Fail("segments[" + std::to_string(i) + "]",
                          "ends at " + Num(cursor) + " s, past the " + Num(ClipSynth::kMaxLength) + " s limit");
        recipe.segments.push_back(std::move(s));
    }
    return true;
}

// ---- synthesis ----------------------------------------------------------------------

struct Noise {
    uint32_t state;
    // Xorshift step, mapped to -1..1. A state of 0 would stay 0 for good, so Build never starts
    // with it. All segments draw from one generator, so an added noise segment changes the noise
    // of those after it.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

// Adds one note to `out` and leaves what is already there, which is how overlapping segments mix.
// The phase and filter state start afresh for each note.
void RenderTone(const Segment& s, double startSec, double hz, const Recipe& recipe, Noise& noise,
                std::vector<float>& out) {
    const int rate = recipe.rate;
    const int64_t frames = static_cast<int64_t>(out.size()) / recipe.channels;
    const int64_t first = std::llround(startSec * rate);
    const int64_t count = std::max<int64_t>(1, std::llround(s.duration * rate));
    double attack = s.attack, decay = s.decay;
    // Shrinks both ramps in proportion so that they just fill the note. With a duration of 0.1,
    // attack 0.1 and decay 0.3, k is 0.25 and the ramps become 0.025 and 0.075.
    if (attack + decay > s.duration) {
        double k = s.duration / (attack + decay);
        attack *= k;
        decay *= k;
    }
    // Pan only lowers the far side: 0 leaves both at full level, 0.5 gives left 0.5 and right 1.
    // Mono ignores it.
    const float gainL = recipe.channels == 2 ? static_cast<float>(std::min(1.0, 1.0 - s.pan)) : 1.0f;
    const float gainR = static_cast<float>(std::min(1.0, 1.0 + s.pan));
    // freqEnd stays 0 for segments written with "notes", so those never glide.
    const bool glide = s.wave != Wave::Noise && s.freqEnd > 0 && s.freqEnd != hz;
    const double ratio = glide ? s.freqEnd / hz : 1.0;
    double phase = 0, lowpass = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = first + i;
        // A recipe length shorter than its segments cuts the note here, which also keeps the
        // writes inside the buffer.
        if (at >= frames) break;
        const double t = static_cast<double>(i) / rate;
        // The glide moves by equal ratios, not equal steps in Hz: from 220 to 880 the midpoint is
        // 220 * 4^0.5 = 440.
        const double f = glide ? hz * std::pow(ratio, static_cast<double>(i) / count) : hz;
        double v;
        switch (s.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Square: v = phase < s.duty ? 1.0 : -1.0; break;
            case Wave::Saw: v = 2.0 * phase - 1.0; break;
            case Wave::Triangle: v = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Wave::Noise:
            default:
                v = noise.Next();
                if (s.filtered) {
                    // One-pole low-pass: the corner glides like a tone's pitch would.
                    const double corner = s.notes[0] * std::pow(s.freqEnd / s.notes[0], static_cast<double>(i) / count);
                    // Share of the distance to the new sample covered per frame. A 1000 Hz corner
                    // at 48000 gives about 0.123; a higher corner follows the noise more closely.
                    const double a = 1.0 - std::exp(-kTwoPi * corner / rate);
                    lowpass += a * (v - lowpass);
                    v = lowpass;
                }
                break;
        }
        // Summing per-frame steps keeps the wave continuous while f changes. Wrapping holds the
        // phase in 0..1, as the square, saw and triangle formulas need.
        phase += f / rate;
        phase -= std::floor(phase);
        // The test on attack avoids dividing by zero; an attack of 0 starts at full level.
        double env = attack > 0 && t < attack ? t / attack : 1.0;
        const double tail = s.duration - t;
        if (decay > 0 && tail < decay) env *= std::max(0.0, tail / decay);
        const float sample = static_cast<float>(v * env * s.volume);
        if (recipe.channels == 1) {
            out[at] += sample;
        } else {
            out[2 * at] += sample * gainL;
            out[2 * at + 1] += sample * gainR;
        }
    }
}

}  // namespace

std::unique_ptr<AudioClip> ClipSynth::Build(const std::string& name, std::string_view recipeJson,
                                            std::string_view source, std::string* error) {
    Reader r(source);
    Recipe recipe;
    Json doc;
    try {
        doc = Json::parse(recipeJson, nullptr, true, true);  // comments allowed, as in all content
    } catch (const Json::parse_error& e) {
        r.Fail("", std::string("not valid JSON: ") + e.what());
    }
    if (r.error().empty()) ReadRecipe(r, doc, name, recipe);
    if (!r.error().empty()) {
        if (error) *error = r.error();
        return nullptr;
    }

    // The latest end counts, not the last segment's, since segments may overlap. A given length is
    // kept as it is, padding with silence or cutting off.
    double length = recipe.length;
    if (length < 0)
        for (const Segment& s : recipe.segments) length = std::max(length, s.end());
    const int64_t frames = std::max<int64_t>(1, std::llround(length * recipe.rate));
    std::vector<float> data(static_cast<size_t>(frames * recipe.channels), 0.0f);
    Noise noise{recipe.seed ? recipe.seed : 0x9e3779b9u};
    for (const Segment& s : recipe.segments) {
        for (int k = 0; k < s.repeat; ++k) {
            // Each pass is placed from the segment's start: at 1 s with a span of 0.6 and a gap of
            // 0.1, the second begins at 1.7.
            double t = s.at + k * (s.span() + s.gap);
            for (double hz : s.notes) {
                // A rest renders nothing but still moves t on by one note.
                if (hz > 0) RenderTone(s, t, hz, recipe, noise, data);
                t += s.duration;
            }
        }
    }
    const float master = static_cast<float>(recipe.volume);
    // Clamping waits until all segments are summed and scaled. Two full-level tones peaking at 2
    // with a master volume of 0.5 come out at 1, unclipped.
    for (float& v : data) v = std::clamp(v * master, -1.0f, 1.0f);
    return std::make_unique<AudioClip>(name, std::move(data), recipe.channels, recipe.rate);
}

}  // namespace eng
