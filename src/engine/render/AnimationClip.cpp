/*
 * Builds each part's key list in time order through Track and Key, then Sample wraps the time,
 * finds the two keys around it and blends them.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The minimum length keeps fmod in Sample from dividing by zero.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop) {}

AnimationClip::TrackKeys& AnimationClip::TrackKeys::Key(float time, const Vector3& position, const Vector3& euler,
                                                        const Vector3& scale) {
    Keyframe k;
    k.time = time;
    k.position = position;
    k.euler = euler;
    k.scale = scale;
    // A key with an equal time goes after the existing one, which makes a jump.
    auto at = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& other) { return t < other.time; });
    keys.insert(at, k);
    return *this;
}

AnimationClip::TrackKeys& AnimationClip::Track(const std::string& path) {
    for (TrackKeys& t : tracks_)
        if (t.path == path) return t;
    // Growing the vector can invalidate references returned earlier.
    tracks_.push_back(TrackKeys{path, {}});
    return tracks_.back();
}

AnimationClip::Offset AnimationClip::Sample(size_t index, float time) const {
    Offset o;
    if (index >= tracks_.size() || tracks_[index].keys.empty()) return o;
    const std::vector<Keyframe>& keys = tracks_[index].keys;
    float t = time;
    if (loop_) {
        t = std::fmod(t, length_);
        // fmod keeps the sign: with length 0.5, -0.1 becomes 0.4.
        if (t < 0) t += length_;
    }
    const Keyframe* a = &keys.front();
    const Keyframe* b = a;
    float f = 0;
    if (t >= keys.back().time) {
        a = b = &keys.back();
    } else if (t > keys.front().time) {
        // t is strictly inside the keys, so both neighbours exist; keys at 0 and 0.25 with t 0.1
        // give f 0.4.
        auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
        b = &*next;
        a = &*(next - 1);
        const float span = b->time - a->time;
        f = span > 0 ? (t - a->time) / span : 1;
    }
    o.position = glm::mix(a->position, b->position, f);
    // Angles blend before conversion, so 0 to 360 is a full turn.
    o.rotation = Euler(glm::mix(a->euler, b->euler, f));
    o.scale = glm::mix(a->scale, b->scale, f);
    return o;
}

}  // namespace engine
