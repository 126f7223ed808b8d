#pragma once
// The advertisement facade of the short-video platform. Its advertisement operations
// make sure the facade exists and do nothing else: an action passed to them never runs.
#include <functional>
#include <string>

#include "game/Engine.h"

namespace game {

class AdManager : public Behaviour {
public:
    static AdManager* Instance();
    void showVideo(std::function<void()> action);

private:
    static Ref<AdManager> instance;
};

}  // namespace game
