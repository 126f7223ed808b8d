// The phone's host over JNI, in a Java VM started inside this process: the Java host
// class of android/ records the calls and answers videos, and whole autoplay cycles
// through it must call and answer exactly as the headless host does for the same seed.
#include <jni.h>

#include <iomanip>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/jni/JniHost.h"
#include "game/SceneFixture.h"
#include "game/driver/AutoPilot.h"
#include "game/platform/TorvelAdsManager.h"

using namespace game;
using VideoAnswer = engine::HostActivity::VideoAnswer;

namespace {

// One Java VM for the whole process: a VM cannot be made again once destroyed.
JNIEnv* Java() {
    static JNIEnv* env = [] {
        std::string classPath = std::string("-Djava.class.path=") + QUILLMAR_JAVA_CLASSES;
        std::string noSignals = "-Xrs";  // the VM leaves the process's signals alone
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        options[1].optionString = noSignals.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_10;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* vm = nullptr;
        JNIEnv* e = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
        return e;
    }();
    return env;
}

std::string FromJava(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// Receives what the engine delivers to the bridge's object, beside the bridge itself.
class AnswerSpy : public engine::Behaviour {
public:
    std::vector<std::string>* events = nullptr;
    std::mutex* lock = nullptr;
    void Awake() override {
        for (const char* m : {"VideoRewardCallBack", "SendChannelInfo"})
            ExposeMessage(m, [this, m](const std::string& a) {
                std::lock_guard<std::mutex> l(*lock);
                events->push_back(std::string("answer ") + m + "(\"" + a + "\")");
            });
    }
};

// What a run showed of its host: the calls the game made, the answers the bridge got
// (with " dropped" when its asker was gone), and each cycle's result.
struct HostLog {
    std::vector<std::string> calls, answers, results;
    std::vector<std::string> javaCalls, javaAnswers;  // as the Java host recorded them
};

class JniHostTest : public game::testing::SceneFixture {
protected:
    void SetUp() override {
        env = Java();
        ASSERT_NE(env, nullptr) << "no Java VM could be started";
        hostClass = env->FindClass("quillmar/RecordingHost");
        ASSERT_NE(hostClass, nullptr) << "quillmar.RecordingHost is not on " << QUILLMAR_JAVA_CLASSES;
        engine::SetLogSink([this](int level, const std::string& message) {
            std::lock_guard<std::mutex> l(lock);
            if (level >= engine::kLogWarning) warnings.push_back(message);
            if (message.rfind("host call ", 0) == 0) events.push_back("call " + message.substr(10));
            if (message.find("it is dropped") != std::string::npos) events.push_back("dropped");
        });
        TorvelAdsManager::num = 0;
        TorvelAdsManager::VideoCallBack.reset();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::HostActivity::SetCurrent(nullptr);
        engine::SetLogSink(nullptr);
        TorvelAdsManager::num = 0;
        TorvelAdsManager::VideoCallBack.reset();
        if (env) env->ExceptionClear();
    }

    jobject NewHost(const char* videoAnswer) {
        jmethodID make = env->GetMethodID(hostClass, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V");
        jstring object = env->NewStringUTF(TorvelAdsManager::kObjectName);
        jstring answer = env->NewStringUTF(videoAnswer);
        jobject host = env->NewObject(hostClass, make, object, answer);
        env->DeleteLocalRef(object);
        env->DeleteLocalRef(answer);
        return host;
    }
    std::vector<std::string> Recorded(jobject host, const char* which) {
        jmethodID get = env->GetMethodID(hostClass, which, "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env->CallObjectMethod(host, get));
        std::vector<std::string> out;
        for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
            auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            out.push_back(FromJava(env, s));
            env->DeleteLocalRef(s);
        }
        env->DeleteLocalRef(array);
        return out;
    }
    // The Java host's answer method, called as the host would call it.
    void JavaAnswers(const std::string& method, const std::u16string& argument, JNIEnv* on = nullptr) {
        JNIEnv* e = on ? on : env;
        jclass c = on ? e->FindClass("quillmar/RecordingHost") : hostClass;
        jmethodID send = e->GetStaticMethodID(c, engine::JniHost::kAnswerMethod, engine::JniHost::kAnswerSignature);
        jstring o = e->NewStringUTF(TorvelAdsManager::kObjectName), m = e->NewStringUTF(method.c_str()),
                a = e->NewString(reinterpret_cast<const jchar*>(argument.data()), static_cast<jsize>(argument.size()));
        e->CallStaticVoidMethod(c, send, o, m, a);
        e->DeleteLocalRef(o);
        e->DeleteLocalRef(m);
        e->DeleteLocalRef(a);
    }
    void Spy() {
        auto* spy = TorvelAdsManager::Instance()->gameObject()->AddComponent<AnswerSpy>();
        spy->events = &events;
        spy->lock = &lock;
    }
    std::vector<std::string> Answers() {
        std::lock_guard<std::mutex> l(lock);
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.rfind("answer ", 0) == 0) out.push_back(e);
        return out;
    }
    int Warnings(const std::string& part) {
        std::lock_guard<std::mutex> l(lock);
        return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                              [&](const std::string& w) { return w.find(part) != std::string::npos; }));
    }

    // `matches` autoplay cycles from the seed's fresh game scene, through `host`; the
    // pilot asks for triple gold after each win, whatever the host will answer.
    HostLog Autoplay(engine::HostActivity& host, unsigned long long seed, int matches) {
        events.clear();
        engine::HostActivity::SetCurrent(&host);
        LoadScene(3, 0, seed);
        Spy();
        AutoPilot* pilot = AutoPilot::Install(matches, false);
        pilot->SetTripleGold(true);
        std::vector<AutoPilot::Result> results;
        pilot->SetResultListener([&results](const AutoPilot::Result& r) { results.push_back(r); });
        for (int i = 0; i < 50 * 60 * 3 * matches && !pilot->finished(); ++i) Step();
        EXPECT_TRUE(pilot->finished());
        HostLog log;
        std::lock_guard<std::mutex> l(lock);
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string& e = events[i];
            if (e.rfind("call ", 0) == 0) log.calls.push_back(e.substr(5));
            // The bridge says it dropped a reward just before the spy beside it sees it.
            if (e.rfind("answer ", 0) == 0)
                log.answers.push_back(e.substr(7) + (i > 0 && events[i - 1] == "dropped" ? " dropped" : ""));
        }
        for (const AutoPilot::Result& r : results) {
            std::ostringstream s;
            s << "outcome " << r.outcome << " seconds " << std::fixed << std::setprecision(2) << r.seconds
              << " dice " << r.diceMy << "/" << r.diceThen << " units " << r.unitsMy << "/" << r.unitsThen
              << " trophies " << r.trophies << " gold " << r.gold << " (" << r.goldChange << ")";
            for (const auto& [name, n] : r.hostCalls) s << " " << name << "=" << n;
            log.results.push_back(s.str());
        }
        return log;
    }

    JNIEnv* env = nullptr;
    jclass hostClass = nullptr;
    std::mutex lock;
    std::vector<std::string> events, warnings;
};

// Prints lists side by side, one column each, under their titles.
void PrintColumns(const std::vector<std::pair<std::string, std::vector<std::string>>>& columns) {
    size_t rows = 0;
    for (const auto& [title, lines] : columns) rows = std::max(rows, lines.size());
    std::cout << " ";
    for (const auto& [title, lines] : columns) std::cout << " " << std::left << std::setw(36) << title;
    std::cout << "\n";
    for (size_t i = 0; i < rows; ++i) {
        std::cout << " ";
        for (const auto& [title, lines] : columns) std::cout << " " << std::setw(36) << (i < lines.size() ? lines[i] : "-");
        std::cout << "\n";
    }
}

// Whole cycles through the Java host: the same calls in the same order with the same
// arguments, the same answers with the same fate, the same results. "late" answers once
// the result screen that asked is gone (from a thread of the Java host's own), so its
// reward is dropped by both.
TEST_F(JniHostTest, AutoplayThroughTheJavaHostMatchesTheHeadlessHostsLog) {
    struct Case {
        const char* answer;
        VideoAnswer headless;
    };
    for (const Case c : {Case{"reward", VideoAnswer::Reward}, Case{"late", VideoAnswer::Late}, Case{"none", VideoAnswer::None}}) {
        SCOPED_TRACE(c.answer);
        const unsigned long long seed = 2;
        const int matches = 3;
        engine::HeadlessHost headlessHost;
        headlessHost.SetVideoAnswer(c.headless);
        const HostLog headless = Autoplay(headlessHost, seed, matches);

        jobject javaHost = NewHost(c.answer);
        ASSERT_NE(javaHost, nullptr);
        HostLog viaJava;
        {
            engine::JniHost jniHost(env, javaHost);
            viaJava = Autoplay(jniHost, seed, matches);
            viaJava.javaCalls = Recorded(javaHost, "calls");
            viaJava.javaAnswers = Recorded(javaHost, "answers");
        }
        env->DeleteLocalRef(javaHost);

        std::cout << "--host-video " << c.answer << ", seed " << seed << ", " << matches << " matches:\n";
        PrintColumns({{"calls the Java host recorded", viaJava.javaCalls}, {"the headless host's calls", headless.calls}});
        PrintColumns({{"answers the Java host sent", viaJava.javaAnswers},
                      {"the game got them through JNI", viaJava.answers},
                      {"the game got the headless host's", headless.answers}});
        EXPECT_EQ(viaJava.javaCalls, headless.calls);  // what reached Java is what the game called
        EXPECT_EQ(viaJava.calls, headless.calls);
        EXPECT_EQ(viaJava.answers, headless.answers);
        EXPECT_EQ(viaJava.results, headless.results);
        EXPECT_EQ(viaJava.javaAnswers.size(), viaJava.answers.size());

        const auto videos = std::count(headless.calls.begin(), headless.calls.end(), "ShowVideo()");
        if (c.headless == VideoAnswer::None) {
            EXPECT_TRUE(headless.answers.empty());
        } else {
            ASSERT_GT(videos, 0) << "the seed should win a match and ask for a video";
            ASSERT_EQ(static_cast<long>(headless.answers.size()), videos);
            for (const std::string& a : headless.answers)
                EXPECT_EQ(a, c.headless == VideoAnswer::Late ? "VideoRewardCallBack(\"\") dropped" : "VideoRewardCallBack(\"\")");
            for (const std::string& a : viaJava.javaAnswers)
                EXPECT_EQ(a, c.headless == VideoAnswer::Late ? "VideoRewardCallBack(\"\") late" : "VideoRewardCallBack(\"\")");
        }
        EXPECT_EQ(Warnings("host:"), 0);
    }
}

// An answer waits for the frame's message step on the game's thread, from whichever
// thread it came, keeps its text whole, and needs a live host to go anywhere.
TEST_F(JniHostTest, AnswersWaitForTheMessageStepAndNeedALiveHost) {
    LoadScene();
    Spy();
    jobject javaHost = NewHost("none");
    {
        engine::JniHost jniHost(env, javaHost);
        engine::HostActivity::SetCurrent(&jniHost);
        JavaAnswers("SendChannelInfo", u"渠道 😀");
        std::thread other([&] {
            JavaVM* vm = nullptr;
            env->GetJavaVM(&vm);
            JNIEnv* otherEnv = nullptr;
            ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&otherEnv), nullptr), JNI_OK);
            JavaAnswers("SendChannelInfo", u"store", otherEnv);
            vm->DetachCurrentThread();
        });
        other.join();
        EXPECT_TRUE(Answers().empty());  // nothing is delivered outside a frame
        Step();
        EXPECT_EQ(Answers(), (std::vector<std::string>{"answer SendChannelInfo(\"渠道 😀\")", "answer SendChannelInfo(\"store\")"}));
        EXPECT_EQ(TorvelAdsManager::ChannelName, "store");
    }
    events.clear();
    JavaAnswers("SendChannelInfo", u"after");
    EXPECT_FALSE(env->ExceptionCheck());
    Step();
    EXPECT_TRUE(Answers().empty());
    EXPECT_EQ(Warnings("came while no game host lives"), 1);
    env->DeleteLocalRef(javaHost);
}

// What goes wrong on the Java side is logged once, leaves no exception pending and
// stops nothing: the next good call still reaches the host.
TEST_F(JniHostTest, JavaFaultsAreLoggedOnceAndTheGameGoesOn) {
    LoadScene();
    struct Case {
        const char* name;
        std::function<void(engine::JniHost&, jobject)> twice;
        const char* logged;
    };
    const Case cases[] = {
        {"a method the host lacks",
         [](engine::JniHost& h, jobject) { h.Call("ShowNothing", {}); },
         "has no method ShowNothing()V"},
        {"a known method with other arguments",
         [](engine::JniHost& h, jobject) { h.Call("ShowBanner", {1, 2}); },
         "has no method ShowBanner(II)V"},
        {"a method that throws",
         [this](engine::JniHost& h, jobject javaHost) {
             jfieldID field = env->GetFieldID(hostClass, "throwIn", "Ljava/lang/String;");
             jstring name = env->NewStringUTF("OppoMoreGame");
             env->SetObjectField(javaHost, field, name);
             env->DeleteLocalRef(name);
             h.Call("OppoMoreGame", {});
         },
         "OppoMoreGame()V threw java.lang.IllegalStateException: the host refuses OppoMoreGame()"},
        {"a call from another thread",
         [](engine::JniHost& h, jobject) { std::thread([&h] { h.Call("ShowBanner", {7}); }).join(); },
         "ShowBanner was called from a thread other than the game's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        jobject javaHost = NewHost("reward");
        {
            engine::JniHost jniHost(env, javaHost);
            c.twice(jniHost, javaHost);
            c.twice(jniHost, javaHost);
            EXPECT_FALSE(env->ExceptionCheck());
            jniHost.Call("ShowBanner", {1});
            EXPECT_EQ(Recorded(javaHost, "calls"), std::vector<std::string>{"ShowBanner(1)"});
        }
        EXPECT_EQ(Warnings(c.logged), 1);
        EXPECT_EQ(static_cast<int>(warnings.size()), 1);
        env->DeleteLocalRef(javaHost);
    }

    // A class without the answer method: said once, and its calls still go through.
    warnings.clear();
    jclass silentClass = env->FindClass("quillmar/SilentHost");
    ASSERT_NE(silentClass, nullptr);
    jobject silent = env->NewObject(silentClass, env->GetMethodID(silentClass, "<init>", "()V"));
    {
        engine::JniHost jniHost(env, silent);
        jniHost.Call("ShowBanner", {3});
        EXPECT_FALSE(env->ExceptionCheck());
    }
    jfieldID banners = env->GetFieldID(silentClass, "banners", "I");
    EXPECT_EQ(env->GetIntField(silent, banners), 1);
    EXPECT_EQ(Warnings("declares no static native SendMessage"), 1);
    EXPECT_EQ(static_cast<int>(warnings.size()), 1);
}

}  // namespace
