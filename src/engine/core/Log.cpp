/*
 * Turns each log call into a single line for stderr or for an installed sink. The three public
 * functions pass their level to Write, which copies the sink and the quiet decision under one
 * mutex and then works from those copies with the mutex released. The setters take the same mutex,
 * so a line already past the copying step still goes to the sink it copied, even if that sink is
 * replaced meanwhile.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// A function-local static is built on first use, so logging also works from another file's static
// initialiser.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
std::function<void(int, const std::string&)>& Sink() {
    static std::function<void(int, const std::string&)> sink;
    return sink;
}
bool quiet = false;

const char* LevelName(int level) {
    switch (level) {
        case kLogInfo: return "info";
        case kLogWarning: return "warning";
        default: return "error";
    }
}

void Write(int level, const std::string& message) {
    std::function<void(int, const std::string&)> sink;
    bool silent = false;
    {
        std::lock_guard<std::mutex> lock(LogMutex());
        sink = Sink();
        silent = quiet && level == kLogInfo;
    }
    // The sink runs outside the lock so it may log itself without dead-locking.
    if (sink) {
        sink(level, message);
        return;
    }
    if (silent) return;
    // One fwrite per line, so lines from the audio thread never interleave mid-line.
    std::string line = "[quillmar] ";
    line += LevelName(level);
    line += ": ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void LogInfo(const std::string& message) { Write(kLogInfo, message); }
void LogWarning(const std::string& message) { Write(kLogWarning, message); }
void LogError(const std::string& message) { Write(kLogError, message); }

void SetLogSink(std::function<void(int level, const std::string& message)> sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sink() = std::move(sink);
}

void SetLogQuiet(bool q) {
    std::lock_guard<std::mutex> lock(LogMutex());
    quiet = q;
}

}  // namespace engine
