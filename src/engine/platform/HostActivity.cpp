#include "engine/platform/HostActivity.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

HostActivity* current = nullptr;

HeadlessHost& DefaultHost() {
    static HeadlessHost host;
    return host;
}

std::string Describe(const std::string& method, const std::vector<int>& args) {
    std::string s = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(args[i]);
    }
    return s + ")";
}

}  // namespace

HostActivity::~HostActivity() {
    // A host destroyed while still current would leave a dangling pointer behind.
    if (current == this) current = nullptr;
}

HostActivity* HostActivity::Current() { return current ? current : &DefaultHost(); }

void HostActivity::SetCurrent(HostActivity* host) { current = host; }

void HeadlessHost::Call(const std::string& method, const std::vector<int>& args) {
    calls_.emplace_back(method, args);
}

void DesktopHost::Call(const std::string& method, const std::vector<int>& args) {
    LogInfo("host call " + Describe(method, args));
    if (method == "OutGame") quitRequested_ = true;
}

}  // namespace engine
