/*
 * Switches a behaviour on and off and turns method names into calls. Delayed calls are checked
 * against the exposed names here, then handed to the Engine with an absolute game time, while
 * CallMethod and CallMessage run at once. A name must therefore be exposed before it is scheduled.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Behaviour::OnAttached() {}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !gameObject()->destroyed();
}

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // On an inactive object only the flag changes; no hook runs.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (e) {
        Engine::Get().Activated(this);
    } else if (enabledHooked_) {
        // Cleared before the hook, so if OnDisable enables the behaviour again, the newer state is
        // not overwritten afterwards.
        enabledHooked_ = false;
        OnDisable();
    }
}

void Behaviour::Invoke(const std::string& method, float delay) {
    if (!methods_.count(method)) {
        LogError("Invoke: " + gameObject()->name() + " has no method \"" + method + "\"");
        return;
    }
    // A negative delay counts as 0. The -1 sits where InvokeRepeating passes its interval, at
    // least 0.0001, and so marks a single call.
    Engine::Get().AddInvoke(this, method, Time::timeAsDouble() + std::max(0.0f, delay), -1);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    if (!methods_.count(method)) {
        LogError("InvokeRepeating: " + gameObject()->name() + " has no method \"" + method + "\"");
        return;
    }
    // A repeat rate of 0 would run forever within one frame; treat it as once per frame.
    Engine::Get().AddInvoke(this, method, Time::timeAsDouble() + std::max(0.0f, delay), std::max(repeatRate, 1e-4f));
}

void Behaviour::CancelInvoke(const std::string& method) { Engine::Get().CancelInvokes(this, &method); }
void Behaviour::CancelInvoke() { Engine::Get().CancelInvokes(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Engine::Get().HasInvoke(this, &method); }
bool Behaviour::IsInvoking() const { return Engine::Get().HasInvoke(this, nullptr); }

bool Behaviour::CallMethod(const std::string& method) {
    auto it = methods_.find(method);
    if (it == methods_.end()) return false;
    // Runs the stored function in place, so a method must not expose its own name again while it
    // is running.
    it->second();
    return true;
}

bool Behaviour::CallMessage(const std::string& method, const std::string& argument) {
    auto it = messages_.find(method);
    if (it == messages_.end()) return false;
    it->second(argument);
    return true;
}

}  // namespace engine
