/*
 * Stores keyframes, samples them and maps playback time onto a clip. Keys are kept sorted by time,
 * which the binary searches in ClipCurve rely on. Playback time may run far past the length:
 * WrapTime folds it into the clip for sampling, while CollectEvents takes the unfolded range and
 * finds the events crossed. Both must agree on the length of a cycle, or events would drift away
 * from the pose. Collected events are pointers into the clip, and DeliverAnimationEvents copies
 * them before it runs handlers.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

namespace {

Vector4 Add(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Sub(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Mul(Vector4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
float Dot4(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Quaternion ToQ(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
Vector4 FromQ(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// Works for negative times as well: -0.25 with length 1 has floor -1 and gives 0.75. The clamp
// catches rounding that lands just outside the range. The length must be above zero.
double Repeat(double t, double length) {
    double r = t - std::floor(t / length) * length;
    return std::clamp(r, 0.0, length);
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default: return "default";
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::PingPong: return "pingPong";
        case WrapMode::ClampForever: return "clampForever";
    }
    return "default";
}

// Compares with the names WrapModeName gives, so the two cannot disagree. Case matters, and out is
// untouched on failure.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::Default, WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever})
        if (text == WrapModeName(m)) { out = m; return true; }
    return false;
}

// ---- ClipCurve --------------------------------------------------------------------------

void ClipCurve::SetKey(float time, Vector4 value) {
    auto it = std::lower_bound(times_.begin(), times_.end(), time);
    size_t i = static_cast<size_t>(it - times_.begin());
    if (property == AnimProperty::Rotation) {
        Quaternion q = ToQ(value).normalized();
        value = FromQ(q);
        // q and -q are the same turn; keep neighbours on one side so blends take the short way.
        if (i > 0 && Dot4(values_[i - 1], value) < 0) value = Mul(value, -1.0f);
    }
    if (it != times_.end() && *it == time) {
        values_[i] = value;
    } else {
        times_.insert(it, time);
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(i), value);
    }
    // The new key may have the opposite sign to the one after it, and flipping that one can upset
    // the next, so the rest of the list is walked in order.
    if (property == AnimProperty::Rotation)
        for (size_t k = i + 1; k < values_.size(); ++k)
            if (Dot4(values_[k - 1], values_[k]) < 0) values_[k] = Mul(values_[k], -1.0f);
}

Vector4 ClipCurve::Sample(float time) const {
    const size_t n = times_.size();
    // Without keys the result is neutral: no turn, scale one or position zero.
    if (n == 0) return property == AnimProperty::Rotation ? Vector4{0, 0, 0, 1}
                       : property == AnimProperty::Scale  ? Vector4{1, 1, 1, 0}
                                                          : Vector4{};
    // Past these two returns a finite time lies strictly between the first and last key, so i + 1
    // is a valid index below.
    if (n == 1 || time <= times_.front()) return values_.front();
    if (time >= times_.back()) return values_.back();
    // upper_bound finds the first key later than time, and one step back is the key at or before
    // it. Keys at 0, 0.1 and 0.3 with time 0.2 give i = 1 and s = 0.5.
    size_t i = static_cast<size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin()) - 1;
    const float t0 = times_[i], t1 = times_[i + 1];
    const float span = t1 - t0;
    const float s = span > 0 ? (time - t0) / span : 1.0f;
    const Vector4 p0 = values_[i], p1 = values_[i + 1];
    const bool rotation = property == AnimProperty::Rotation;

    if (interpolation == Interpolation::Linear) {
        if (rotation) return FromQ(Quaternion::Slerp(ToQ(p0), ToQ(p1), s));
        return Add(p0, Mul(Sub(p1, p0), s));
    }
    // Catmull-Rom tangents on uneven key spacing, flat at both ends and, per component,
    // where the value turns or holds: a kick that peaks at a key peaks there, and a
    // held pose between two equal keys does not bulge.
    auto tangent = [&](size_t k) -> Vector4 {
        if (k == 0 || k + 1 >= n) return Vector4{};
        const float dt = times_[k + 1] - times_[k - 1];
        if (dt <= 0) return Vector4{};
        const Vector4 a = values_[k - 1], b = values_[k], c = values_[k + 1];
        // Values 0, 1, 3 at times 0, 0.1, 0.3 give a slope of 3 / 0.3 = 10. Values 0, 1, 0 turn at
        // the middle key, the product is negative and the slope is 0.
        auto one = [dt](float pa, float pb, float pc) {
            return (pb - pa) * (pc - pb) <= 0 ? 0.0f : (pc - pa) / dt;
        };
        return {one(a.x, b.x, c.x), one(a.y, b.y, c.y), one(a.z, b.z, c.z), one(a.w, b.w, c.w)};
    };
    const Vector4 m0 = tangent(i), m1 = tangent(i + 1);
    const float s2 = s * s, s3 = s2 * s;
    // Hermite weights: at s = 0 just p0 remains, at s = 1 just p1. Tangents are per second, so
    // they are multiplied by span to fit the 0 to 1 range of s.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    Vector4 v = Add(Add(Mul(p0, h00), Mul(m0, h10 * span)), Add(Mul(p1, h01), Mul(m1, h11 * span)));
    // Blending the four components separately leaves the quaternion off unit length.
    if (rotation) v = FromQ(ToQ(v).normalized());
    return v;
}

// ---- AnimationClip ----------------------------------------------------------------------

ClipCurve& AnimationClip::Curve(std::string_view path, AnimProperty property) {
    for (auto& c : curves)
        if (c.path == path && c.property == property) return c;
    // Growing the vector can move its elements, so references returned by earlier calls must not
    // be used after a curve is added.
    curves.emplace_back();
    curves.back().path = std::string(path);
    curves.back().property = property;
    return curves.back();
}

AnimationClip& AnimationClip::Key(std::string_view path, AnimProperty property, float time, Vector4 value,
                                  Interpolation mode) {
    ClipCurve& c = Curve(path, property);
    // The mode belongs to the whole curve, so the last key added decides it for all segments.
    c.interpolation = mode;
    c.SetKey(time, value);
    length = std::max(length, time);
    return *this;
}

AnimationClip& AnimationClip::Position(std::string_view path, float time, Vector3 v, Interpolation mode) {
    return Key(path, AnimProperty::Position, time, {v.x, v.y, v.z, 0}, mode);
}

AnimationClip& AnimationClip::Rotation(std::string_view path, float time, Quaternion q, Interpolation mode) {
    return Key(path, AnimProperty::Rotation, time, FromQ(q), mode);
}

AnimationClip& AnimationClip::Euler(std::string_view path, float time, Vector3 degrees, Interpolation mode) {
    return Rotation(path, time, Quaternion::Euler(degrees), mode);
}

AnimationClip& AnimationClip::Scale(std::string_view path, float time, Vector3 v, Interpolation mode) {
    return Key(path, AnimProperty::Scale, time, {v.x, v.y, v.z, 0}, mode);
}

AnimationClip& AnimationClip::Event(float time, std::string eventName, std::string argument) {
    AnimationEvent e{time, std::move(eventName), std::move(argument)};
    // An event goes after those with the same time, so they fire in the order they were added.
    // Unlike a key, it does not stretch the length.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
    return *this;
}

float AnimationClip::WrapTime(double time, WrapMode mode) const {
    if (mode == WrapMode::Default) mode = wrapMode;
    // Also keeps Repeat from dividing by zero.
    if (length <= 0) return 0.0f;
    const double L = length;
    switch (mode) {
        case WrapMode::Loop: return static_cast<float>(Repeat(time, L));
        case WrapMode::PingPong: {
            // One cycle runs there and back. With length 2, time 3 gives 2 - |3 - 2| = 1, on the
            // way back.
            double t = Repeat(time, 2 * L);
            return static_cast<float>(L - std::fabs(t - L));
        }
        default: return static_cast<float>(std::clamp(time, 0.0, L));
    }
}

void AnimationClip::CollectEvents(double from, double to, WrapMode mode, bool includeFrom,
                                  std::vector<const AnimationEvent*>& out) const {
    // A step that covers no time meets nothing, except that a first step can still fire an event
    // at its starting point.
    if (events.empty() || (from == to && !includeFrom)) return;
    if (mode == WrapMode::Default) mode = wrapMode;
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Playback time t is inside the step when it lies between from (open unless includeFrom) and to.
    auto inside = [&](double t) {
        if (t < lo || t > hi) return false;
        // An event exactly on the border of two steps belongs to the step that ends there; leaving
        // it out of the next one keeps it from firing twice.
        if (t == from) return includeFrom;
        return true;
    };
    struct Hit { double at; const AnimationEvent* e; };
    // A handful of hits per frame at most; a tiny looping clip on a long frame is capped.
    constexpr int kMaxCycles = 64;
    Hit hits[kMaxCycles * 2];
    int count = 0;
    auto hit = [&](double t, const AnimationEvent& e) {
        if (count < kMaxCycles * 2 && inside(t)) hits[count++] = {t, &e};
    };
    const double L = length;
    const bool cyclic = L > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);
    for (const AnimationEvent& e : events) {
        if (!cyclic) {
            // An event placed past the length is moved to the end, where playback can still reach
            // it.
            hit(std::clamp(static_cast<double>(e.time), 0.0, std::max(L, 0.0)), e);
            continue;
        }
        const double period = mode == WrapMode::Loop ? L : 2 * L;
        // Cycles whose copy of the event may fall in the step; inside rejects the extras. With
        // length 1, an event at 0.25 and a step from 0.9 to 1.3, k runs from 0 to 2 and just the
        // copy at 1.25 counts.
        double k0 = std::floor((lo - e.time) / period), k1 = std::ceil((hi - e.time) / period);
        // When a step spans too many cycles, those with the highest playback times are kept.
        if (k1 - k0 > kMaxCycles) k0 = k1 - kMaxCycles;
        for (double k = k0; k <= k1; ++k) {
            hit(e.time + k * period, e);
            // Going back in a ping-pong pass meets the event a second time (not at the turns).
            if (mode == WrapMode::PingPong && e.time > 0 && e.time < L) hit(2 * L - e.time + k * period, e);
        }
    }
    // Hits were gathered event by event, so they are sorted into the order of passing, descending
    // for backwards play. Being stable, the sort keeps clip order for equal times.
    std::stable_sort(hits, hits + count, [&](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    for (int i = 0; i < count; ++i) out.push_back(hits[i].e);
}

void DeliverAnimationEvents(std::vector<const AnimationEvent*>& events, GameObject* target,
                            const std::function<void(const AnimationEvent&)>& onEvent) {
    if (events.empty()) return;
    // A handler may release the clip these pointers lead into, so the copies are made first. The
    // caller's list is emptied before the first handler runs, so a handler that triggers another
    // step can refill it without disturbing this loop.
    std::vector<AnimationEvent> firing;
    for (const AnimationEvent* e : events) firing.push_back(*e);
    events.clear();
    for (const AnimationEvent& e : firing) {
        if (onEvent) onEvent(e);
        if (target) target->SendMessage(e.name, e.argument.empty() ? std::any{} : std::any{e.argument});
    }
}

}  // namespace eng
