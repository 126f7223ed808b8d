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
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
