/*
 * Blends clip samples into transforms through channels that collect a weighted sum per transform
 * and property. Bind resolves a clip's curves to channel indices; then each frame Begin clears the
 * sums, Add puts in one clip's samples with its weight, and Apply writes the result. Clips that
 * touch the same property share a channel, which is how a cross-fade mixes them.
 */
#include "engine/anim/PoseMixer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

Vector4 Read(const Transform& t, AnimProperty p) {
    switch (p) {
        case AnimProperty::Position: { Vector3 v = t.localPosition(); return {v.x, v.y, v.z, 0}; }
        case AnimProperty::Scale: { Vector3 v = t.localScale(); return {v.x, v.y, v.z, 0}; }
        case AnimProperty::Rotation: { Quaternion q = t.localRotation(); return {q.x, q.y, q.z, q.w}; }
    }
    return {};
}

void Write(Transform& t, AnimProperty p, Vector4 v) {
    // Writing an unchanged value would still bump the transform's version, which other
    // systems read as a move; a pose held at a clip's end stays quiet.
    switch (p) {
        case AnimProperty::Position: {
            Vector3 n{v.x, v.y, v.z};
            if (!(t.localPosition() == n)) t.SetLocalPosition(n);
            break;
        }
        case AnimProperty::Scale: {
            Vector3 n{v.x, v.y, v.z};
            if (!(t.localScale() == n)) t.SetLocalScale(n);
            break;
        }
        case AnimProperty::Rotation: {
            // A weighted sum of unit quaternions is in general not unit length, so it is scaled
            // back before the comparison and the write.
            Quaternion n = Quaternion{v.x, v.y, v.z, v.w}.normalized();
            if (!(t.localRotation() == n)) t.SetLocalRotation(n);
            break;
        }
    }
}

}  // namespace

// The rest value is read only when the channel is created, so later binds of the same property do
// not take an animated pose as rest.
int PoseMixer::ChannelFor(Transform* target, AnimProperty property) {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].property == property && channels_[i].target.get() == target) return static_cast<int>(i);
    Channel c;
    c.target = target;
    c.property = property;
    c.rest = Read(*target, property);
    channels_.push_back(c);
    return static_cast<int>(channels_.size() - 1);
}

void PoseMixer::Bind(const AnimationClip& clip, Transform* root, Binding& out, std::string_view owner) {
    out.resize(clip.curves.size(), -1);
    if (!root) return;
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& curve = clip.curves[i];
        // An index whose target still lives is kept, so a repeated Bind only looks up curves that
        // are missing or whose transform is gone.
        if (out[i] >= 0 && static_cast<size_t>(out[i]) < channels_.size() &&
            channels_[static_cast<size_t>(out[i])].target)
            continue;
        Transform* target = curve.path.empty() ? root : root->Find(curve.path);
        if (!target) {
            out[i] = -1;
            std::string key = clip.name + ":" + curve.path;
            if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
                reported_.push_back(key);
                Log::Line("Animation clip '" + clip.name + "' on '" + std::string(owner) + "': no child '" +
                          curve.path + "', that curve is skipped");
            }
            continue;
        }
        out[i] = ChannelFor(target, curve.property);
    }
}

void PoseMixer::Begin() {
    for (auto& c : channels_) {
        c.sum = {};
        c.weight = 0;
    }
}

void PoseMixer::Add(const AnimationClip& clip, const Binding& binding, float clipTime, float weight) {
    if (weight <= 0) return;
    const size_t n = std::min(binding.size(), clip.curves.size());
    for (size_t i = 0; i < n; ++i) {
        if (binding[i] < 0 || static_cast<size_t>(binding[i]) >= channels_.size()) continue;
        Channel& c = channels_[static_cast<size_t>(binding[i])];
        Vector4 v = clip.curves[i].Sample(clipTime);
        if (c.property == AnimProperty::Rotation) {
            // Sum on the rest rotation's side of the sphere so opposite signs do not cancel.
            float d = v.x * c.rest.x + v.y * c.rest.y + v.z * c.rest.z + v.w * c.rest.w;
            if (d < 0) v = {-v.x, -v.y, -v.z, -v.w};
        }
        c.sum = {c.sum.x + v.x * weight, c.sum.y + v.y * weight, c.sum.z + v.z * weight, c.sum.w + v.w * weight};
        c.weight += weight;
    }
}

void PoseMixer::Apply() {
    for (auto& c : channels_) {
        if (c.weight <= 0) continue;
        Transform* t = c.target.get();
        if (!t) continue;
        Vector4 v;
        // The small tolerance lets weights that sum to just under 1 through rounding count as
        // full. Dividing by the weight gives the mean: 2 at weight 1 and 5 at weight 0.5 sum to
        // 4.5, and 4.5 / 1.5 is 3.
        if (c.weight >= 1.0f - 1e-5f) {
            float inv = 1.0f / c.weight;
            v = {c.sum.x * inv, c.sum.y * inv, c.sum.z * inv, c.sum.w * inv};
        } else {
            // Rest fills the gap: a sample of 8 at weight 0.25 over a rest of 4 gives 2 + 4 * 0.75
            // = 5.
            float r = 1.0f - c.weight;
            v = {c.sum.x + c.rest.x * r, c.sum.y + c.rest.y * r, c.sum.z + c.rest.z * r, c.sum.w + c.rest.w * r};
        }
        Write(*t, c.property, v);
    }
}

// Rest values go too, so the next Bind takes the pose at that moment as rest, and a missing path
// is logged anew.
void PoseMixer::Clear() {
    channels_.clear();
    reported_.clear();
}

}  // namespace eng
