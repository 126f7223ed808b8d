#pragma once
// Writes a recording as the game runs (the format is in ReplayBytes.h). Every record
// reaches the operating system before the game goes on, so a crash still leaves the
// recording up to the frame it happened in.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ReplayTape.h"

namespace app {

class ReplayWriter {
public:
    // Creates (or truncates) `path` and writes the header and the save folder's files.
    // Throws std::runtime_error naming the file and the cause when it cannot.
    ReplayWriter(const std::string& path, const ReplayHeader& header,
                 const std::vector<std::pair<std::string, std::string>>& saveFiles);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // A frame about to run, with the events polled for it.
    void BeginFrame(float dt, const std::vector<ReplayEvent>& events);
    // The host's answers delivered in the frame begun last (none: nothing is written).
    void Answers(const std::vector<ReplayAnswer>& answers);
    // The state after `frames` frames; `closing` makes it the recording's end.
    void Checkpoint(uint64_t frames, uint64_t fingerprint, bool closing = false);

    uint64_t bytesWritten() const { return written_; }
    const std::string& path() const { return path_; }

private:
    void Write(const std::string& bytes);

    std::string path_;
    std::FILE* file_ = nullptr;
    uint32_t crc_ = 0;  // of the bytes since the last checkpoint
    uint64_t written_ = 0;
    bool haveDt_ = false;
    float lastDt_ = 0;
    bool closed_ = false;
};

}  // namespace app
