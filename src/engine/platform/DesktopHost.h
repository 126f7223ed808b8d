#pragma once
// The host of a run in a window. "OutGame" ends the run; the advertisement calls show
// plain stand-ins in the window.
#include "engine/platform/HostActivity.h"

namespace engine {

class DesktopHost : public HostActivity {
public:
    // Set once the game asked to quit ("OutGame"); the app's loop reads it and stops.
    bool quitRequested() const { return quitRequested_; }

protected:
    void Handle(const std::string& method, const std::vector<int>& args) override;

private:
    bool quitRequested_ = false;
};

}  // namespace engine
