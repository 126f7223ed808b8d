// A recording as --replay reads it, from any bytes at all. Besides the sanitizers'
// checks: nothing but the documented error escapes, its exit code is 2 or 3, and what
// reads keeps to what the replay relies on (known event kinds, answers after a frame,
// checkpoints in frame order).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ReplayError.h"
#include "app/ReplayReader.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "replay fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    app::ReplayTape tape;
    try {
        // Any build: the fuzzer should get past the header of every recording it finds.
        tape = app::ReplayReader::Parse(bytes, "fuzz.qmr", "");
    } catch (const app::ReplayError& e) {
        if (e.exitCode() != 2 && e.exitCode() != 3) Fail("an exit code other than 2 or 3");
        return 0;
    }
    if (tape.bytes != size) Fail("the size read differs from the input's");
    if (!tape.closed && tape.cutAt > size) Fail("cut past the end");
    uint64_t last = 0;
    for (const auto& c : tape.checkpoints) {
        if (c.frame < last || c.frame > tape.frames.size()) Fail("a checkpoint out of frame order");
        last = c.frame;
    }
    for (const auto& f : tape.frames) {
        if (!(f.dt >= 0)) Fail("a negative or NaN time step");
        for (const auto& e : f.events)
            if (static_cast<int>(e.kind) > 4) Fail("an event of unknown kind");
    }
    return 0;
}
