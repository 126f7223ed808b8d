#pragma once
// An animation controller: named bool and int parameters that the game writes, and the
// clips they select, which move parts of the model.
//
//   animator->AddState("ActionState", 1, runClip);   // plays while ActionState == 1
//   animator->AddState("Fire", true, fireClip);      // plays while Fire is true
//   animator->SetDefaultClip(idleClip);              // when no state matches
//
// The first state added whose condition holds plays; a change of clip blends from the
// old pose into the new one over `crossFade` seconds and starts the new clip from its
// beginning (a looping clip at a point of its own, so that copies of a model started
// together do not move in step). The engine's frame advances every active animator by
// the frame time (AdvanceClock: clock, clip and blend), after the tweens and before
// drawing, headless too. The parts are posed (Pose) only in frames that are drawn: a pose
// is a function of the clock alone, so a frame drawn after many undrawn ones shows what
// it would have shown anyway, and a headless run (a thousand units, five parts each)
// spares the work nobody sees. The game reads parameters, never poses.
#include <map>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) {
        bool& held = bools_[name];
        if (held != value) selectionStale_ = true;
        held = value;
    }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void SetInteger(const std::string& name, int value) {
        int& held = ints_[name];
        if (held != value) selectionStale_ = true;
        held = value;
    }
    int GetInteger(const std::string& name) const {
        auto it = ints_.find(name);
        return it == ints_.end() ? 0 : it->second;
    }
    bool HasParameter(const std::string& name) const { return bools_.count(name) || ints_.count(name); }

    void AddState(const std::string& parameter, int value, AnimationClipPtr clip);
    void AddState(const std::string& parameter, bool value, AnimationClipPtr clip);
    void SetDefaultClip(AnimationClipPtr clip) {
        defaultClip_ = std::move(clip);
        selectionStale_ = true;
    }
    float crossFade = 0.15f;

    // The clip playing after the last AdvanceClock.
    const AnimationClip* currentClip() const { return current_.get(); }

    // Seconds this controller has been animated.
    float clock() const { return clock_; }
    // Moves the clock on, picks the clip and moves the blend on, then poses the parts.
    void Advance(float dt) {
        AdvanceClock(dt);
        Pose();
    }
    // Moves the clock on, picks the clip and moves the blend on; the parts stay.
    void AdvanceClock(float dt);
    // Ask for what AdvanceClock reads, ahead of it, for a walk over many animators: the
    // animator's own fields first, then (once they have arrived) the clip slot it picked.
    void FetchFields() const {
        __builtin_prefetch(&clock_);
        __builtin_prefetch(&fade_);
    }
    void FetchSelection() const {
        if (selected_) __builtin_prefetch(selected_);
    }
    // Sets every part the clips move to the pose at the clock.
    void Pose();

private:
    struct State {
        std::string parameter;
        bool isBool = false;
        int value = 0;
        AnimationClipPtr clip;
    };
    // A part that some clip moves, with the pose it had when first found.
    struct Binding {
        std::string path;
        Ref<Transform> transform;
        Vector3 restPosition{0};
        Quaternion restRotation{1, 0, 0, 0};
        Vector3 restScale{1};
        int currentTrack = -1, previousTrack = -1;  // the tracks of the two clips that move it
    };
    const AnimationClipPtr& Selected() const;
    void Bind(const std::string& path);
    static int TrackOf(const AnimationClip* clip, const std::string& path);  // -1: none

    // What every AdvanceClock reads comes first, together.
    float clock_ = 0;
    // The clip the parameters pick, worked out again only after they or the states change.
    const AnimationClipPtr* selected_ = nullptr;
    bool selectionStale_ = true;
    AnimationClipPtr current_, previous_;
    float currentStart_ = 0, previousStart_ = 0, fadeStart_ = -1e9f;
    float fade_ = 1;  // share of the current clip in the pose, as of the last AdvanceClock
    std::vector<State> states_;
    AnimationClipPtr defaultClip_;

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::vector<Binding> bindings_;
};

}  // namespace engine
