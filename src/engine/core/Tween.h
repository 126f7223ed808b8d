#pragma once
// Tweens: a value moved from where it is to a goal over a time, with an easing curve.
// A tween takes its start value when it starts (its first frame), dies with its target
// object (it holds a Ref), and may run a completion callback. The default easing is
// out-quad; Linear and InOutSine are the others the game uses.
//
// Tweens advance once per frame, after delayed calls (see Engine.h), by the frame's time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

enum class Ease { Linear, InOutSine, OutQuad };
float Evaluate(Ease ease, float t);

class Tween {
public:
    virtual ~Tween() = default;
    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetDelay(float d) {
        delay_ = d;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete_ = std::move(fn);
        return *this;
    }
    // Stops the tween where it is; with `complete` it jumps to the end and runs the callback.
    void Kill(bool complete = false);
    bool isActive() const { return !dead_; }
    float duration() const { return duration_; }

    // Advances by dt; returns the time left over past the end (for sequences), or a
    // negative number while still running.
    virtual float Advance(float dt);

protected:
    friend class TweenRunner;
    friend class Sequence;
    Ref<GameObject> target_;
    bool hasTarget_ = false;
    float duration_ = 0;
    float delay_ = 0;
    float elapsed_ = 0;
    bool started_ = false;
    bool dead_ = false;
    bool inSequence_ = false;  // driven by its sequence, not by the runner
    Ease ease_ = Ease::OutQuad;
    std::function<void()> onComplete_;
    // Captures start values; then applies the eased progress 0..1.
    virtual void Begin() {}
    virtual void Apply(float eased) = 0;
    bool TargetGone() const { return hasTarget_ && !target_; }
};

using TweenHandle = std::shared_ptr<Tween>;

// Runs its tweens one after another (Append) or alongside the last appended (Join).
class Sequence : public Tween {
public:
    Sequence& Append(const TweenHandle& t);
    Sequence& Join(const TweenHandle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

private:
    struct Item {
        float start;
        TweenHandle tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Apply(float) override {}
    float Advance(float dt) override;
    std::vector<Item> items_;
    std::vector<float> done_;
    float lastStart_ = 0;
};
using SequenceHandle = std::shared_ptr<Sequence>;

class TweenRunner {
public:
    void Add(const TweenHandle& t);
    void Advance(float dt);
    void Kill(GameObject* target, bool complete);
    // Forgets every tween that has no target object (a scene load does this).
    void DropUntargeted();
    size_t count() const { return tweens_.size(); }
    void Clear() { tweens_.clear(); }

private:
    std::vector<TweenHandle> tweens_;
};

// Factories; each starts the tween at once (on the next tween pass).
TweenHandle DOMove(Transform* t, const Vector3& to, float duration);
TweenHandle DOLocalMove(Transform* t, const Vector3& to, float duration);
TweenHandle DORotate(Transform* t, const Vector3& eulerDeg, float duration);
TweenHandle DOLocalRotate(Transform* t, const Vector3& eulerDeg, float duration);
TweenHandle DOScale(Transform* t, const Vector3& to, float duration);
// Any float or colour of a target object (image, text and group alpha and colour use these).
TweenHandle DOFloat(GameObject* target, std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
TweenHandle DOColor(GameObject* target, std::function<Color()> get, std::function<void(const Color&)> set,
                    const Color& to, float duration);
// A sequence with no target; add tweens to it before the next frame.
SequenceHandle DOSequence();
// Kills every tween of a target (and completes them when asked).
void DOKill(GameObject* target, bool complete = false);

}  // namespace engine
