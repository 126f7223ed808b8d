#pragma once
// The phone host: the game calls its public methods by name ("ShowBanner", "ShowVideo",
// "OutGame", ...) with integer arguments and reads no result. Its answers come back
// later as messages to the object the game named with SetCallbackObject
// ("VideoRewardCallBack", "SendChannelInfo"), delivered by the Engine at the start of a
// frame, never from inside Call.
//
// Every call is counted by method name and logged in one line, whichever host runs:
// the headless host answers at once in the way SetVideoAnswer says; the desktop host
// shows stand-ins for the phone's advertisements in the window; the JNI host
// (platform/jni) calls the phone's Java activity, whose answers may come from any thread.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HostActivity {
public:
    virtual ~HostActivity();

    // Logs "host call ShowVideo()" (arguments in the brackets), counts it, and hands it
    // to the host.
    void Call(const std::string& method, const std::vector<int>& args);

    // The latest calls, oldest first (at most kRecentCalls: a run of a million matches
    // must not keep them all), and every call so far counted by method name.
    static constexpr size_t kRecentCalls = 256;
    using CallRecord = std::pair<std::string, std::vector<int>>;
    const std::deque<CallRecord>& calls() const { return calls_; }
    const std::map<std::string, int>& callCounts() const { return counts_; }
    void clear();

    // How the host answers "ShowVideo": the reward at the start of the next frame, never,
    // or only once the next scene load is over (a late answer).
    enum class VideoAnswer { Reward, None, Late };
    void SetVideoAnswer(VideoAnswer answer) { videoAnswer_ = answer; }
    VideoAnswer videoAnswer() const { return videoAnswer_; }
    // "reward", "none" or "late"; nullopt for anything else.
    static std::optional<VideoAnswer> ParseVideoAnswer(const std::string& text);

    // The object the host addresses its callbacks to, by name; the game's bridge names
    // itself here when it is created. Empty until then.
    static void SetCallbackObject(const std::string& name);
    static const std::string& callbackObject();
    // Sends a callback to that object: logged, and delivered at the start of the next
    // frame (or of the first frame after the next scene load).
    static void SendCallback(const std::string& method, const std::string& argument);
    static void SendCallbackAfterLoad(const std::string& method, const std::string& argument);
    // While held, the two above log the answer and drop it: a replay feeds the recorded
    // answers in their place, at the frames they arrived in.
    static void HoldAnswers(bool held);

    // What a phone answers with a page or a service of its own (the store's pages, the
    // feedback form, the short-video platform's sharing and videos): nothing comes back
    // to the game, so it is no host call and is not counted; it is logged, and a host
    // with a window shows for a moment what the phone would open.
    enum class StandIn { MoreGames, Feedback, RateUs, Share, PlatformVideo };
    void ShowStandIn(StandIn what);
    // What a stand-in shows belongs to the screen that asked for it: the game calls this
    // as the screen goes, so no note outlives it.
    void CloseStandIns() { HandleCloseStandIns(); }

    // The host the game talks to. Never null: until SetCurrent is called (and after
    // SetCurrent(nullptr)) it is a process-wide HeadlessHost. The caller keeps ownership
    // of what it passes; a host destroyed while current hands back to the default.
    static HostActivity* Current();
    static void SetCurrent(HostActivity* host);

    // Answers that reached this host from another thread since the last frame join the
    // engine's messages; the engine calls it at the frame's message step, on the game's
    // thread. Hosts that answer on the game's thread have nothing to do here.
    virtual void TakeAnswers() {}

protected:
    // Whether this host takes the call at all; one it refuses is neither logged, counted
    // nor handed on (a host that only the game's thread may call refuses the others).
    virtual bool Admits(const std::string& /*method*/) { return true; }
    // What this host does with a call that was already logged and counted.
    virtual void Handle(const std::string& method, const std::vector<int>& args) = 0;
    virtual void HandleStandIn(StandIn) {}
    virtual void HandleCloseStandIns() {}

private:
    std::deque<CallRecord> calls_;
    std::map<std::string, int> counts_;
    VideoAnswer videoAnswer_ = VideoAnswer::Reward;
};

}  // namespace engine
