#pragma once
// The host of a phone build: a Java object (the activity) whose public methods are the
// host's. A call becomes a call of the object's method of that name, with a signature
// made from the arguments ("ShowBanner" with one int: "(I)V"; "ShowChaPing": "()V").
//
// The host answers through the one native method registered on its class,
//     static native void SendMessage(String object, String method, String argument);
// which any Java thread may call at any time: the answer is queued and joins the
// engine's messages at the next frame's message step, on the game's thread, as the other
// hosts' answers do. An answer that comes while no JniHost lives is logged and dropped.
//
// Nothing that goes wrong on the Java side ends the game. A method the host lacks, an
// exception it throws, a call from another thread than the game's: each is logged once
// (for each method), the call is dropped, and no Java exception is left pending.
#include <jni.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostActivity.h"

namespace engine {

class JniHost : public HostActivity {
public:
    // The answer method the host's class declares.
    static constexpr const char* kAnswerMethod = "SendMessage";
    static constexpr const char* kAnswerSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    // `env` is the game's thread's, which alone may call the host from now on; `host` is
    // the Java object (a global reference is kept). A class without the answer method
    // is logged: its calls still go through, but its answers cannot come back.
    JniHost(JNIEnv* env, jobject host);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void TakeAnswers() override;

protected:
    bool Admits(const std::string& method) override;
    void Handle(const std::string& method, const std::vector<int>& args) override;

private:
    struct Answer {
        std::string object, method, argument;
    };
    // The registered native method: queues the answer for the live host.
    static void JNICALL ReceiveAnswer(JNIEnv* env, jclass, jstring object, jstring method, jstring argument);
    // Logs `message` as a warning the first time `key` comes up.
    void ReportOnce(const std::string& key, const std::string& message);
    // The method's id, looked up once; null when the host has none of that signature.
    jmethodID Method(JNIEnv* env, const std::string& name, const std::string& signature);
    // Clears a pending Java exception and says what it was ("" when none was pending).
    static std::string TakeException(JNIEnv* env);

    JavaVM* vm_ = nullptr;
    jobject host_ = nullptr;
    jclass class_ = nullptr;
    std::thread::id gameThread_;
    std::map<std::string, jmethodID> methods_;  // by name and signature
    std::set<std::string> reported_;             // guarded by the answers' lock
    std::vector<Answer> inbox_;                  // likewise
};

}  // namespace engine
