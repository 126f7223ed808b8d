#pragma once
// The host of headless runs and tests: no advertisement is shown; a rewarded video is
// answered as SetVideoAnswer says, "OutGame" is only recorded (the run ends by its own
// limits), everything else is only logged and counted.
#include "engine/platform/HostActivity.h"

namespace engine {

class HeadlessHost : public HostActivity {
protected:
    void Handle(const std::string& method, const std::vector<int>& args) override;
};

}  // namespace engine
