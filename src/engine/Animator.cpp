/*
 * Plays animation clips on the parts below an animator's transform. Advance moves the clock, asks
 * Selected for the first state whose parameter holds, and starts a cross-fade when that answer
 * changes. Bind finds the parts the clips name and notes their rest pose; SampleFor then gives
 * offsets, which are added to that pose and written to the transforms.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void Animator::AddState(const std::string& parameter, int value, AnimationClipPtr clip) {
    states_.push_back(State{parameter, false, value, std::move(clip)});
}

void Animator::AddState(const std::string& parameter, bool value, AnimationClipPtr clip) {
    states_.push_back(State{parameter, true, value ? 1 : 0, std::move(clip)});
}

// States are tried in the order they were added, so the earliest match wins. An integer that was
// never set reads as 0 and so satisfies a state that waits for 0.
const AnimationClipPtr& Animator::Selected() const {
    for (const State& s : states_) {
        const bool holds = s.isBool ? GetBool(s.parameter) == (s.value != 0) : GetInteger(s.parameter) == s.value;
        if (holds) return s.clip;
    }
    return defaultClip_;
}

const AnimationClip* Animator::SelectedClip() const { return Selected().get(); }

// A path that leads nowhere is stored too, with no transform, so the search is not repeated on
// later frames.
Animator::Binding* Animator::Bind(const std::string& path) {
    for (Binding& b : bindings_)
        if (b.path == path) return b.transform ? &b : nullptr;
    Binding b;
    b.path = path;
    if (Transform* t = transform()->Find(path)) {
        b.transform = t;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
    bindings_.push_back(b);
    return bindings_.back().transform ? &bindings_.back() : nullptr;
}

AnimationClip::Offset Animator::SampleFor(const AnimationClip* clip, const std::string& path, float time) {
    if (clip) {
        const auto& tracks = clip->tracks();
        for (size_t i = 0; i < tracks.size(); ++i)
            if (tracks[i].path == path) return clip->Sample(i, time);
    }
    return {};
}

void Animator::Advance(float dt) {
    clock_ += dt;
    if (states_.empty() && !defaultClip_ && !current_) return;
    const AnimationClipPtr& selected = Selected();
    if (selected != current_) {
        previous_ = current_;
        previousStart_ = currentStart_;
        current_ = selected;
        currentStart_ = clock_;
        fadeStart_ = clock_;
        // Copies of a model that start a loop together (a batch of units) step out of
        // time with each other, each by its own fixed share of the loop.
        if (current_ && current_->loop()) {
            // Id 1 gives a share of 0.618 and id 2 gives 0.236, so on a 2 second loop the second
            // copy starts about 0.47 seconds in. The fade is timed by fadeStart_, which stays
            // unshifted.
            const double share = std::fmod(static_cast<double>(gameObject()->id()) * 0.6180339887498949, 1.0);
            currentStart_ -= static_cast<float>(share) * current_->length();
        }
    }
    // Every part any playing clip names is found once; its rest pose is what it had then.
    for (const AnimationClip* clip : {current_.get(), previous_.get()})
        if (clip)
            for (const auto& track : clip->tracks()) Bind(track.path);

    // With crossFade at 0.25, a clip chosen 0.1 seconds ago has weight 0.4. Zero or less switches
    // at once.
    const float fade = crossFade > 0 ? std::clamp((clock_ - fadeStart_) / crossFade, 0.0f, 1.0f) : 1.0f;
    if (fade >= 1) previous_.reset();
    for (Binding& b : bindings_) {
        Transform* t = b.transform.get();
        if (!t) continue;
        AnimationClip::Offset o = SampleFor(current_.get(), b.path, clock_ - currentStart_);
        if (fade < 1) {
            const AnimationClip::Offset from = SampleFor(previous_.get(), b.path, clock_ - previousStart_);
            o.position = glm::mix(from.position, o.position, fade);
            o.rotation = glm::slerp(from.rotation, o.rotation, fade);
            o.scale = glm::mix(from.scale, o.scale, fade);
        }
        // Offsets apply to the stored rest pose, not to the current one, so they do not pile up
        // from frame to frame.
        t->SetLocalPosition(b.restPosition + o.position);
        t->SetLocalRotation(b.restRotation * o.rotation);
        t->SetLocalScale(b.restScale * o.scale);
    }
}

}  // namespace engine
