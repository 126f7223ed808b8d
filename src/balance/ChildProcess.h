#pragma once
// Runs a program with its arguments as they are (no shell in between) and gives back
// what it wrote to its standard output and how it ended.
#include <string>
#include <vector>

namespace balance {

class ChildProcess {
public:
    struct Result {
        int exitCode = -1;  // -1: it did not exit normally (a signal) or could not start
        std::string out;
    };
    // Standard error goes where ours goes, unless `quietErrors` sends it nowhere.
    static Result Run(const std::vector<std::string>& argv, bool quietErrors);
};

}  // namespace balance
