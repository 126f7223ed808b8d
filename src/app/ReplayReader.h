#pragma once
// Reads a whole recording and checks it before anything plays: the magic, the format,
// the build that recorded it, and every checkpoint's checksum. A file that ends inside a
// record (a recording cut short) gives every whole frame before it.
#include <string>

#include "app/ReplayTape.h"

namespace app {

class ReplayReader {
public:
    // Throws ReplayError: exit code 2 when the file cannot be read, is not a recording,
    // or comes from another format or build than `build`; 3 when it is damaged. The
    // message is one line naming the file and the fault. An empty `build` takes a
    // recording of any build (for reading one, not for playing it).
    static ReplayTape Read(const std::string& path, const std::string& build);
    // The same for bytes already in memory; `name` stands for the file in messages.
    static ReplayTape Parse(const std::string& bytes, const std::string& name, const std::string& build);
};

}  // namespace app
