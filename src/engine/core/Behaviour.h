#pragma once
// Base of every game class. The Engine calls the hooks below on the main thread.
//
// Lifecycle, per behaviour:
//   Awake      once, when the object is created (after a template or scene build has
//              finished filling fields), even if the behaviour starts disabled; for an
//              object created inactive, at its first activation.
//   OnEnable   every time the behaviour becomes active and enabled (right after Awake
//              the first time).
//   Start      once, before the first FixedUpdate or Update after its first OnEnable.
//   FixedUpdate every fixed step (0.02 s) while active and enabled.
//   Update     every frame while active and enabled.
//   OnDisable  every time it stops being active and enabled, and before OnDestroy.
//   OnDestroy  once, when its object is destroyed (also on a scene load).
// Behaviours step in creation order. Behaviours created during a pass join the next pass.
//
// Delayed calls are by method name: a behaviour exposes its methods with Expose() (for
// Invoke) and ExposeMessage() (for SendMessage with a string argument). Delayed calls
// run whatever the object's active state is, and die with the behaviour.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class Collider;

// What a contact callback learns about the other side.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    float relativeSpeed = 0;           // closing speed when the contact began
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Active in its hierarchy and enabled.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts with non-trigger colliders of other objects, worked out after each step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // A trigger collider (this one or the other) began or stopped overlapping.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // Runs the exposed method `method` after `delay` seconds of game time.
    void Invoke(const std::string& method, float delay);
    // Runs it after `delay`, then every `repeatRate` seconds, until cancelled.
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();  // all of this behaviour's delayed calls
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Calls an exposed method now; false when there is no such method.
    bool CallMethod(const std::string& method);
    bool CallMessage(const std::string& method, const std::string& argument);

protected:
    void Expose(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }
    void ExposeMessage(const std::string& name, std::function<void(const std::string&)> fn) {
        messages_[name] = std::move(fn);
    }

private:
    friend class Engine;
    friend class GameObject;
    void OnAttached() override;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHooked_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyedHooked_ = false;
    unsigned long long order_ = 0;
    std::unordered_map<std::string, std::function<void()>> methods_;
    std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
};

}  // namespace engine
