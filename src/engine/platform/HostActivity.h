#pragma once
// The phone host: the game calls its public methods by name ("OutGame" to quit, the
// advertisement and vibration requests) with integer arguments. Its answers come back
// later as Engine::SendMessage to a named object, never from inside Call.
//
// On this machine there is no phone: the desktop host logs each call and turns "OutGame"
// into a quit request; the headless host records the calls so tests can read them.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HostActivity {
public:
    virtual ~HostActivity();
    virtual void Call(const std::string& method, const std::vector<int>& args) = 0;

    // The host the game talks to. Never null: until SetCurrent is called (and after
    // SetCurrent(nullptr)) it is a process-wide HeadlessHost. The caller keeps ownership
    // of what it passes; a host destroyed while current hands back to the default.
    static HostActivity* Current();
    static void SetCurrent(HostActivity* host);
};

class HeadlessHost : public HostActivity {
public:
    void Call(const std::string& method, const std::vector<int>& args) override;
    // Every call so far, oldest first.
    const std::vector<std::pair<std::string, std::vector<int>>>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::pair<std::string, std::vector<int>>> calls_;
};

class DesktopHost : public HostActivity {
public:
    void Call(const std::string& method, const std::vector<int>& args) override;
    // Set once the game asked to quit ("OutGame"); the app's loop reads it and stops.
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

}  // namespace engine
