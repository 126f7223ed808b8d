#pragma once
// An animation controller: named bool and int parameters that the game writes and the
// renderer's procedural poses read (a unit's "ActionState", a tower's "Fire").
#include <map>
#include <string>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void SetInteger(const std::string& name, int value) {
        if (GetInteger(name) != value || !ints_.count(name)) changedAt_ = clock_;
        ints_[name] = value;
    }
    int GetInteger(const std::string& name) const {
        auto it = ints_.find(name);
        return it == ints_.end() ? 0 : it->second;
    }
    bool HasParameter(const std::string& name) const { return bools_.count(name) || ints_.count(name); }

    // Seconds the renderer has animated this controller; poses cycle on it.
    float clock() const { return clock_; }
    float sinceChange() const { return clock_ - changedAt_; }
    void Advance(float dt) { clock_ += dt; }

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    float clock_ = 0;
    float changedAt_ = 0;
};

}  // namespace engine
