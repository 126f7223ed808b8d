#pragma once
// A configuration table that ships with the game is missing or broken. Start-up stops:
// the program prints what() and exits non-zero, because a match built on half a table
// would misbehave in ways far harder to trace than this one line.
#include <stdexcept>
#include <string>

namespace game {

class ConfigError : public std::runtime_error {
public:
    // what() reads "<resource>: <fault>", e.g.
    // "Quillmar/Config/StageDate: row 3 lacks field \"ainumber\"".
    ConfigError(std::string resource, std::string fault);

    const std::string& resource() const { return resource_; }
    const std::string& fault() const { return fault_; }

private:
    std::string resource_;
    std::string fault_;
};

}  // namespace game
