/*
 * Carries the game's calls to the current host and the host's answers back as engine messages.
 * Call filters, logs, records and counts before the host's own Handle runs; answers leave through
 * the two static senders. The current host, the callback name and the hold on answers are shared
 * by the whole process, while each host has its own call history.
 */
#include "engine/platform/HostActivity.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessHost.h"

namespace engine {

namespace {

HostActivity* current = nullptr;
bool answersHeld = false;

// Built on first use, so code running during static initialisation finds it ready.
std::string& CallbackObject() {
    static std::string name;
    return name;
}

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

void HostActivity::ShowStandIn(StandIn what) {
    // In the order of StandIn's values, which index it: a new value without a name here would read
    // past the end.
    static const char* const kNames[] = {"more games", "feedback", "rate us", "share", "platform video"};
    LogInfo(std::string("host: a phone opens its own page here (") + kNames[static_cast<int>(what)] + ")");
    HandleStandIn(what);
}

HostActivity* HostActivity::Current() { return current ? current : &DefaultHost(); }

void HostActivity::SetCurrent(HostActivity* host) { current = host; }

void HostActivity::Call(const std::string& method, const std::vector<int>& args) {
    if (!Admits(method)) return;
    LogInfo("host call " + Describe(method, args));
    // With 256 calls held, the oldest goes before the new one joins, leaving 256; the counts below
    // keep growing.
    if (calls_.size() >= kRecentCalls) calls_.pop_front();
    calls_.emplace_back(method, args);
    ++counts_[method];
    // Last, so an answer sent from inside Handle is logged after its call.
    Handle(method, args);
}

void HostActivity::clear() {
    calls_.clear();
    counts_.clear();
}

// The match is exact: "Reward" gives nullopt.
std::optional<HostActivity::VideoAnswer> HostActivity::ParseVideoAnswer(const std::string& text) {
    if (text == "reward") return VideoAnswer::Reward;
    if (text == "none") return VideoAnswer::None;
    if (text == "late") return VideoAnswer::Late;
    return std::nullopt;
}

void HostActivity::HoldAnswers(bool held) { answersHeld = held; }

void HostActivity::SetCallbackObject(const std::string& name) { CallbackObject() = name; }

const std::string& HostActivity::callbackObject() { return CallbackObject(); }

void HostActivity::SendCallback(const std::string& method, const std::string& argument) {
    if (CallbackObject().empty()) {
        LogWarning("host: no callback object to send " + method + " to");
        return;
    }
    if (answersHeld) {
        LogInfo("host answer " + method + "(\"" + argument + "\") left to the replay");
        return;
    }
    LogInfo("host sends " + method + "(\"" + argument + "\")");
    Engine::Get().SendMessage(CallbackObject(), method, argument);
}

// Name and hold are checked now, not after the load: an answer dropped here stays dropped, even if
// a name is set before the load.
void HostActivity::SendCallbackAfterLoad(const std::string& method, const std::string& argument) {
    if (CallbackObject().empty()) {
        LogWarning("host: no callback object to send " + method + " to");
        return;
    }
    if (answersHeld) {
        LogInfo("host answer " + method + "(\"" + argument + "\") left to the replay");
        return;
    }
    LogInfo("host sends " + method + "(\"" + argument + "\") after the next scene load");
    Engine::Get().SendMessageAfterLoad(CallbackObject(), method, argument);
}

}  // namespace engine
