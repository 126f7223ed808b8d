#include "engine/platform/jni/JniHost.h"

#include <mutex>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Utf8.h"

namespace engine {

namespace {

// The host whose inbox the answers go to, and the lock over every inbox and over the
// reports: the answer method runs on whatever Java thread calls it.
std::mutex& AnswerMutex() {
    static std::mutex m;
    return m;
}
JniHost* live = nullptr;

// Java strings are UTF-16; the game's are UTF-8. A lone surrogate becomes U+FFFD.
std::string ToUtf8(JNIEnv* env, jstring s) {
    const jsize n = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        Utf8Append(out, c);
    }
    return out;
}

}  // namespace

JniHost::JniHost(JNIEnv* env, jobject host) : gameThread_(std::this_thread::get_id()) {
    env->GetJavaVM(&vm_);
    if (host) {
        host_ = env->NewGlobalRef(host);
        jclass local = env->GetObjectClass(host);
        class_ = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        const JNINativeMethod answer{const_cast<char*>(kAnswerMethod), const_cast<char*>(kAnswerSignature),
                                     reinterpret_cast<void*>(&JniHost::ReceiveAnswer)};
        if (env->RegisterNatives(class_, &answer, 1) != JNI_OK) {
            const std::string why = TakeException(env);
            LogError(std::string("host: the host's class declares no static native ") + kAnswerMethod +
                     kAnswerSignature + (why.empty() ? "" : " (" + why + ")") + "; its answers cannot reach the game");
        }
    } else {
        LogError("host: no Java host object; every host call is dropped");
    }
    std::lock_guard<std::mutex> lock(AnswerMutex());
    live = this;
}

JniHost::~JniHost() {
    {
        std::lock_guard<std::mutex> lock(AnswerMutex());
        if (live == this) live = nullptr;
        if (!inbox_.empty())
            LogInfo("host: " + std::to_string(inbox_.size()) + " answer(s) not yet delivered are dropped with the host");
    }
    JNIEnv* env = nullptr;
    if (vm_ && vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        if (host_) env->DeleteGlobalRef(host_);
        if (class_) env->DeleteGlobalRef(class_);
    }
}

bool JniHost::Admits(const std::string& method) {
    if (std::this_thread::get_id() == gameThread_) return true;
    // The host's methods run on the game's thread only: a Java VM ties a thread's
    // environment to that thread, and the host's call log is the game thread's.
    ReportOnce("thread " + method, "host: " + method + " was called from a thread other than the game's; dropped");
    return false;
}

void JniHost::Handle(const std::string& method, const std::vector<int>& args) {
    if (!host_) return;
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ReportOnce("detached", "host: the game's thread is not attached to the Java VM; host calls are dropped");
        return;
    }
    // An exception left pending by Java code that ran before would make the call undefined.
    if (const std::string pending = TakeException(env); !pending.empty())
        ReportOnce("pending " + method, "host: a Java exception was pending before " + method + ": " + pending + "; cleared");
    std::string signature = "(";
    signature.append(args.size(), 'I');
    signature += ")V";
    jmethodID id = Method(env, method, signature);
    if (!id) return;
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) values[i].i = args[i];
    env->CallVoidMethodA(host_, id, values.data());
    if (const std::string thrown = TakeException(env); !thrown.empty())
        ReportOnce("threw " + method, "host: " + method + signature + " threw " + thrown + "; the game goes on");
}

jmethodID JniHost::Method(JNIEnv* env, const std::string& name, const std::string& signature) {
    const std::string key = name + signature;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    jmethodID id = env->GetMethodID(class_, name.c_str(), signature.c_str());
    if (!id) {
        const std::string why = TakeException(env);
        ReportOnce("missing " + key, "host: the host has no method " + key + (why.empty() ? "" : " (" + why + ")") +
                                         "; such calls are dropped");
    }
    methods_[key] = id;
    return id;
}

std::string JniHost::TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "an exception";
    // Local references are freed as we go: the game's thread never returns to Java, so
    // nothing would ever free them for it.
    if (env->PushLocalFrame(4) == JNI_OK) {
        jclass type = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck() && described) text = ToUtf8(env, described);
        }
        env->ExceptionClear();
        env->PopLocalFrame(nullptr);
    } else {
        env->ExceptionClear();
    }
    env->DeleteLocalRef(thrown);
    return text;
}

void JniHost::ReportOnce(const std::string& key, const std::string& message) {
    {
        std::lock_guard<std::mutex> lock(AnswerMutex());
        if (!reported_.insert(key).second) return;
    }
    LogWarning(message);
}

void JNICALL JniHost::ReceiveAnswer(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    // Nothing may unwind into the Java VM: a failed allocation drops the answer.
    try {
        if (!object || !method) {
            LogWarning("host: an answer without an object or a method name is dropped");
            return;
        }
        Answer answer{ToUtf8(env, object), ToUtf8(env, method), argument ? ToUtf8(env, argument) : std::string()};
        std::lock_guard<std::mutex> lock(AnswerMutex());
        if (!live) {
            LogWarning("host: " + answer.method + " for " + answer.object + " came while no game host lives; dropped");
            return;
        }
        live->inbox_.push_back(std::move(answer));
    } catch (...) {
    }
}

void JniHost::TakeAnswers() {
    std::vector<Answer> answers;
    {
        std::lock_guard<std::mutex> lock(AnswerMutex());
        answers.swap(inbox_);
    }
    for (Answer& a : answers) {
        // Answers to the bridge take the way every host's answers take.
        if (a.object == callbackObject()) {
            SendCallback(a.method, a.argument);
        } else {
            LogInfo("host sends " + a.method + "(\"" + a.argument + "\") to " + a.object);
            Engine::Get().SendMessage(a.object, a.method, a.argument);
        }
    }
}

}  // namespace engine
