/*
 * Builds tweens, steps them by frame time and drops them once finished. A factory such as DOMove
 * makes a tween and hands it to the engine's runner, whose Advance steps the tweens that no
 * sequence owns; a sequence steps its own items on its own clock. A step uses up the delay, calls
 * Begin to capture the start value, then passes eased progress to Apply. The dead_ flag ends a
 * tween, and the runner erases dead entries at the end of its pass.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// Progress outside 0..1 is clamped first, so both ends are exact stops. At t = 0.5 OutQuad already
// gives 0.75, while InOutSine gives 0.5 and is slow at both ends (about 0.15 at t = 0.25).
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutSine: return -(std::cos(glm::pi<float>() * t) - 1.0f) / 2.0f;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

void Tween::Kill(bool complete) {
    if (dead_) return;
    if (complete && !TargetGone()) {
        // A tween killed before its first step has no start value yet, and Apply mixes from it.
        if (!started_) Begin();
        started_ = true;
        Apply(1.0f);
        // Set before the callback, so a Kill from inside it returns at once and the callback runs
        // only once.
        dead_ = true;
        if (onComplete_) onComplete_();
        return;
    }
    dead_ = true;
}

float Tween::Advance(float dt) {
    if (dead_) return 0;
    if (TargetGone()) {
        dead_ = true;  // dies with its target, no callback
        return 0;
    }
    // Only the part of dt beyond the delay moves the tween: with 0.05 left and dt 0.08, the
    // remaining 0.03 counts as elapsed time.
    if (delay_ > 0) {
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
        if (delay_ > 0) return -1;
    }
    if (!started_) {
        started_ = true;
        Begin();
    }
    elapsed_ += dt;
    // Frame times are sums of float steps: within a hair of the end counts as the end.
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (duration_ - elapsed_ < 1e-5f) t = 1.0f;
    Apply(Evaluate(ease_, t));
    if (t >= 1.0f) {
        dead_ = true;
        if (onComplete_) onComplete_();
        return elapsed_ - duration_;
    }
    return -1;
}

// Starts t where the latest-ending item ends, not where the last added one does: after a 1 s tween
// joined by a 2 s one, the next starts at 2. The sequence's length is fixed from t's delay and
// duration here, so set the delay before appending.
Sequence& Sequence::Append(const TweenHandle& t) {
    float end = 0;
    for (auto& i : items_) end = std::max(end, i.start + (i.tween ? i.tween->delay_ + i.tween->duration_ : 0));
    lastStart_ = end;
    // The factories have already given t to the runner; this flag makes the runner skip it and
    // drop its handle, or it would be advanced twice per frame.
    t->inSequence_ = true;
    items_.push_back(Item{end, t, nullptr});
    // done_ runs parallel to items_, so every push to one needs a push to the other.
    done_.push_back(0);
    duration_ = std::max(duration_, end + t->delay_ + t->duration_);
    return *this;
}

// Shares the start of the last appended item, or 0 in an empty sequence, and lengthens the
// sequence only if t ends later than everything so far.
Sequence& Sequence::Join(const TweenHandle& t) {
    t->inSequence_ = true;
    items_.push_back(Item{lastStart_, t, nullptr});
    done_.push_back(0);
    duration_ = std::max(duration_, lastStart_ + t->delay_ + t->duration_);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    float end = 0;
    for (auto& i : items_) end = std::max(end, i.start + (i.tween ? i.tween->delay_ + i.tween->duration_ : 0));
    duration_ = std::max(duration_, end + seconds);
    // An empty marker item keeps later appends behind the interval.
    auto gap = std::make_shared<Sequence>();
    gap->duration_ = seconds;
    items_.push_back(Item{end, gap, nullptr});
    done_.push_back(0);
    // A Join after an interval starts with the interval, not behind it: after a 1 s tween and a
    // 0.5 s gap, Join starts at 1 and Append at 1.5.
    lastStart_ = end;
    return *this;
}

// The item has no length, so a following Append starts at the same moment as the callback.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    float end = 0;
    for (auto& i : items_) end = std::max(end, i.start + (i.tween ? i.tween->delay_ + i.tween->duration_ : 0));
    items_.push_back(Item{end, nullptr, std::move(fn)});
    done_.push_back(0);
    lastStart_ = end;
    return *this;
}

float Sequence::Advance(float dt) {
    if (dead_) return 0;
    if (delay_ > 0) {
        const float used = std::min(delay_, dt);
        delay_ -= used;
        dt -= used;
        if (delay_ > 0) return -1;
    }
    started_ = true;
    elapsed_ += dt;
    // Frame times are sums of float steps: within a hair of the length counts as the end,
    // and then everything that falls due at the end runs now, or it never would.
    const bool ending = elapsed_ >= duration_ - 1e-5f;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        const float local = elapsed_ - it.start;
        if (local < 0 && !ending) continue;
        if (it.callback && !it.fired) {
            it.fired = true;
            it.callback();
        }
        if (it.tween && it.tween->isActive()) {
            // done_ holds the item's local time already handed over, so the tween gets just the
            // new part. An item starting at 1 gets 0.1 when the clock reaches 1.1, and another 0.1
            // at 1.2.
            float delta = local - done_[i];
            // At the end the step covers the tween's whole delay and duration, so rounding cannot
            // leave it short of its goal.
            if (ending) delta = std::max(delta, it.tween->delay_ + it.tween->duration_);
            done_[i] = local;
            it.tween->Advance(delta);
        }
    }
    if (ending) {
        dead_ = true;
        if (onComplete_) onComplete_();
        return elapsed_ - duration_;
    }
    return -1;
}

void TweenRunner::Add(const TweenHandle& t) { tweens_.push_back(t); }

void TweenRunner::Advance(float dt) {
    // Tweens added by callbacks start on the next pass.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copied handle keeps the tween alive, and stays valid if a callback adds tweens and
        // the vector reallocates.
        TweenHandle t = tweens_[i];
        if (!t->inSequence_) t->Advance(dt);
    }
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->isActive() || t->inSequence_; });
}

// Entries are forgotten without Kill, so no completion callback runs. Sequences from DOSequence
// have no target and go too, even when their items have one.
void TweenRunner::DropUntargeted() {
    std::erase_if(tweens_, [](const TweenHandle& t) { return !t->hasTarget_; });
}

void TweenRunner::Kill(GameObject* target, bool complete) {
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenHandle t = tweens_[i];
        if (t->hasTarget_ && t->target_.get() == target) t->Kill(complete);
    }
}

namespace {

// Holds a plain Transform pointer; Advance and Kill test the owning object through TargetGone
// before they reach Begin or Apply.
class TransformTween : public Tween {
public:
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale };
    TransformTween(Transform* t, Kind k, Vector3 to, float d) : transform_(t), kind_(k), to_(to) {
        target_ = t->gameObject();
        hasTarget_ = true;
        duration_ = d;
    }

private:
    void Begin() override {
        switch (kind_) {
            case Kind::Move: from_ = transform_->position(); break;
            case Kind::LocalMove: from_ = transform_->localPosition(); break;
            case Kind::Scale: from_ = transform_->localScale(); break;
            case Kind::Rotate: fromQ_ = transform_->rotation(); toQ_ = Euler(to_); break;
            case Kind::LocalRotate: fromQ_ = transform_->localRotation(); toQ_ = Euler(to_); break;
        }
    }
    void Apply(float e) override {
        switch (kind_) {
            case Kind::Move: transform_->SetPosition(glm::mix(from_, to_, e)); break;
            case Kind::LocalMove: transform_->SetLocalPosition(glm::mix(from_, to_, e)); break;
            case Kind::Scale: transform_->SetLocalScale(glm::mix(from_, to_, e)); break;
            // Slerp takes the shorter way round, so a goal of 270 degrees from 0 turns 90
            // backwards, and 360 does not turn at all.
            case Kind::Rotate: transform_->SetRotation(glm::slerp(fromQ_, toQ_, e)); break;
            case Kind::LocalRotate: transform_->SetLocalRotation(glm::slerp(fromQ_, toQ_, e)); break;
        }
    }
    Transform* transform_;
    Kind kind_;
    Vector3 to_, from_{0, 0, 0};
    Quaternion fromQ_{1, 0, 0, 0}, toQ_{1, 0, 0, 0};
};

// Both overloads must stand above ValueTween: for a float, its template code finds only a Lerp
// declared before it.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color Lerp(const Color& a, const Color& b, float t) {
    return Color(Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t));
}

// Any value read and written through a getter and a setter (a float, a colour), moved
// in a straight line.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    ValueTween(GameObject* g, Getter get, Setter set, const T& to, float d)
        : get_(std::move(get)), set_(std::move(set)), to_(to), from_(to) {
        target_ = g;
        // Without an object the tween cannot die with its target; it runs until it ends, is killed
        // or is dropped as untargeted.
        hasTarget_ = g != nullptr;
        duration_ = d;
    }

private:
    void Begin() override { from_ = get_(); }
    void Apply(float e) override { set_(Lerp(from_, to_, e)); }
    Getter get_;
    Setter set_;
    T to_, from_;
};

// The tween first steps in a later runner pass, so the caller can still set ease, delay and
// callback on the returned handle.
TweenHandle Start(TweenHandle t) {
    Engine::Get().tweens().Add(t);
    return t;
}

}  // namespace

TweenHandle DOMove(Transform* t, const Vector3& to, float d) {
    return Start(std::make_shared<TransformTween>(t, TransformTween::Kind::Move, to, d));
}
TweenHandle DOLocalMove(Transform* t, const Vector3& to, float d) {
    return Start(std::make_shared<TransformTween>(t, TransformTween::Kind::LocalMove, to, d));
}
TweenHandle DORotate(Transform* t, const Vector3& e, float d) {
    return Start(std::make_shared<TransformTween>(t, TransformTween::Kind::Rotate, e, d));
}
TweenHandle DOLocalRotate(Transform* t, const Vector3& e, float d) {
    return Start(std::make_shared<TransformTween>(t, TransformTween::Kind::LocalRotate, e, d));
}
TweenHandle DOScale(Transform* t, const Vector3& to, float d) {
    return Start(std::make_shared<TransformTween>(t, TransformTween::Kind::Scale, to, d));
}
TweenHandle DOFloat(GameObject* g, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    return Start(std::make_shared<ValueTween<float>>(g, std::move(get), std::move(set), to, d));
}
TweenHandle DOColor(GameObject* g, std::function<Color()> get, std::function<void(const Color&)> set,
                    const Color& to, float d) {
    return Start(std::make_shared<ValueTween<Color>>(g, std::move(get), std::move(set), to, d));
}
// An empty sequence has length 0 and would end on its first pass.
SequenceHandle DOSequence() {
    auto s = std::make_shared<Sequence>();
    Engine::Get().tweens().Add(s);
    return s;
}

void DOKill(GameObject* target, bool complete) {
    // Runner-owned tweens only; tweens inside a sequence go with the sequence.
    Engine::Get().tweens().Kill(target, complete);
}

}  // namespace engine
