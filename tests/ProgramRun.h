#pragma once
// Runs the game's program as a user would, with stdout and stderr together, and gives
// back what it printed and its exit code (-1 when it did not exit normally). `env` goes
// in front of the command (e.g. "env -u DISPLAY "). With `stderrFile`, stderr goes to
// that file instead and `out` holds stdout alone.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct Outcome {
    int code = -1;
    std::string out;
};

inline Outcome RunProgram(const std::string& args, const std::string& env = "", const std::string& stderrFile = "") {
    const std::string cmd =
        env + std::string(QUILLMAR_BINARY) + " " + args + (stderrFile.empty() ? " 2>&1" : " 2>" + stderrFile);
    Outcome o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) o.out.append(buf.data(), n);
    const int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

}  // namespace testing_support
