#pragma once
// The file system refused the key-value store something: its folder cannot be created or
// written, a value cannot be read, the disk is full. what() names the path and the cause.
// The program tells it apart from other errors because it means "the save folder cannot
// be used", which the player can mend (free space, fix permissions, pick another folder).
#include <stdexcept>
#include <string>

namespace engine {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what, int code = 0) : std::runtime_error(what), code_(code) {}
    // The system's error number (ENOSPC, EACCES, ...), 0 when there is none: a window
    // says the cause in the player's language, the path and the system's text beside it.
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace engine
