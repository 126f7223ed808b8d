#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void Animator::AddState(const std::string& parameter, int value, AnimationClipPtr clip) {
    states_.push_back(State{parameter, false, value, std::move(clip)});
    selectionStale_ = true;
}

void Animator::AddState(const std::string& parameter, bool value, AnimationClipPtr clip) {
    states_.push_back(State{parameter, true, value ? 1 : 0, std::move(clip)});
    selectionStale_ = true;
}

const AnimationClipPtr& Animator::Selected() const {
    for (const State& s : states_) {
        const bool holds = s.isBool ? GetBool(s.parameter) == (s.value != 0) : GetInteger(s.parameter) == s.value;
        if (holds) return s.clip;
    }
    return defaultClip_;
}

void Animator::Bind(const std::string& path) {
    for (const Binding& b : bindings_)
        if (b.path == path) return;
    Binding b;
    b.path = path;
    if (Transform* t = transform()->Find(path)) {
        b.transform = t;
        b.restPosition = t->localPosition();
        b.restRotation = t->localRotation();
        b.restScale = t->localScale();
    }
    bindings_.push_back(b);
}

int Animator::TrackOf(const AnimationClip* clip, const std::string& path) {
    if (!clip) return -1;
    const auto& tracks = clip->tracks();
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].path == path) return static_cast<int>(i);
    return -1;
}

void Animator::AdvanceClock(float dt) {
    clock_ += dt;
    if (states_.empty() && !defaultClip_ && !current_) return;
    if (selectionStale_) {
        selected_ = &Selected();
        selectionStale_ = false;
    }
    const AnimationClipPtr& selected = *selected_;
    if (selected != current_) {
        previous_ = current_;
        previousStart_ = currentStart_;
        current_ = selected;
        currentStart_ = clock_;
        fadeStart_ = clock_;
        // Copies of a model that start a loop together (a batch of units) step out of
        // time with each other, each by its own fixed share of the loop.
        if (current_ && current_->loop()) {
            const double share = std::fmod(static_cast<double>(gameObject()->id()) * 0.6180339887498949, 1.0);
            currentStart_ -= static_cast<float>(share) * current_->length();
        }
        // Every part the new clip names is found once (its rest pose is what it had
        // then), and each part learns which track of either clip moves it.
        if (current_)
            for (const auto& track : current_->tracks()) Bind(track.path);
        for (Binding& b : bindings_) {
            b.previousTrack = b.currentTrack;
            b.currentTrack = TrackOf(current_.get(), b.path);
        }
    }

    fade_ = crossFade > 0 ? std::clamp((clock_ - fadeStart_) / crossFade, 0.0f, 1.0f) : 1.0f;
    if (fade_ >= 1) previous_.reset();
}

void Animator::Pose() {
    const float fade = fade_;
    for (Binding& b : bindings_) {
        Transform* t = b.transform.get();
        if (!t) continue;
        AnimationClip::Offset o;
        if (b.currentTrack >= 0) o = current_->Sample(static_cast<size_t>(b.currentTrack), clock_ - currentStart_);
        if (fade < 1) {  // from the last clip's pose, or the rest pose after none
            AnimationClip::Offset from;
            if (previous_ && b.previousTrack >= 0)
                from = previous_->Sample(static_cast<size_t>(b.previousTrack), clock_ - previousStart_);
            o.position = glm::mix(from.position, o.position, fade);
            o.rotation = glm::slerp(from.rotation, o.rotation, fade);
            o.scale = glm::mix(from.scale, o.scale, fade);
        }
        t->SetLocalPosition(b.restPosition + o.position);
        t->SetLocalRotation(b.restRotation * o.rotation);
        t->SetLocalScale(b.restScale * o.scale);
    }
}

}  // namespace engine
