#pragma once
// Plain log lines for maintainers; players never see them. Every line goes to stderr as
// "[quillmar] <level>: <message>", one line per call, or to the sink a test installed.
#include <functional>
#include <string>

namespace engine {

constexpr int kLogInfo = 0;
constexpr int kLogWarning = 1;
constexpr int kLogError = 2;

void LogInfo(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);

// Routes every line (level kLogInfo / kLogWarning / kLogError, message without the prefix)
// to `sink` instead of stderr. nullptr restores stderr. The sink receives info lines even
// while quiet is set, so a test can capture everything.
void SetLogSink(std::function<void(int level, const std::string& message)> sink);

// Quiet silences info lines on stderr (headless batch runs); warnings and errors still show.
void SetLogQuiet(bool quiet);

}  // namespace engine
