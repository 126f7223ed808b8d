#pragma once
// A replay that cannot be played: `exitCode` 2 for a file that is not a replay of this
// build (another program's, another format, another version), 3 for a damaged one.
#include <stdexcept>
#include <string>

namespace app {

class ReplayError : public std::runtime_error {
public:
    ReplayError(int exitCode, const std::string& message) : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

}  // namespace app
