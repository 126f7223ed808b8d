/*
 * Puts a running game on disk as a stream of records. Each record is built whole in a string and
 * given to Write, which adds it to the checksum, counts it and flushes it. The constructor writes
 * the header and save files; after that BeginFrame must come before the Answers of its frame, and
 * Checkpoint ends a checksummed stretch. Time steps are stored just when they change, which
 * ReplayReader tracks in the same way.
 */
#include "app/ReplayWriter.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/ReplayBytes.h"

namespace app {

namespace {

// The fields and their order must match GetEvent in ReplayReader.cpp; a new kind needs a case in
// both and a higher bound there.
void PutEvent(std::string& out, const ReplayEvent& e) {
    out.push_back(static_cast<char>(e.kind));
    switch (e.kind) {
        case ReplayEvent::Kind::Key:
            out.push_back(static_cast<char>(e.code));
            out.push_back(static_cast<char>((e.down ? 1 : 0) | (e.shift ? 2 : 0)));
            break;
        case ReplayEvent::Kind::Pointer:
            out.push_back(static_cast<char>(e.code));
            // Goes through 32 bits so that a negative id is not sign-extended: -1 takes five
            // varint bytes instead of ten.
            ReplayBytes::PutVarint(out, static_cast<uint64_t>(static_cast<uint32_t>(e.pointerId)));
            ReplayBytes::PutF32(out, e.x);
            ReplayBytes::PutF32(out, e.y);
            break;
        case ReplayEvent::Kind::Text:
            ReplayBytes::PutStr(out, e.text);
            break;
        case ReplayEvent::Kind::Composition:
            ReplayBytes::PutStr(out, e.text);
            ReplayBytes::PutVarint(out, static_cast<uint64_t>(static_cast<uint32_t>(e.cursor)));
            break;
        case ReplayEvent::Kind::SafeArea:
            ReplayBytes::PutF32(out, e.x);
            ReplayBytes::PutF32(out, e.y);
            break;
    }
}

}  // namespace

ReplayWriter::ReplayWriter(const std::string& path, const ReplayHeader& header,
                           const std::vector<std::pair<std::string, std::string>>& saveFiles)
    : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot write the recording " + path + ": " + std::strerror(errno));
    nlohmann::json h = {{"build", header.build},
                        {"seed", header.seed},
                        {"lang", header.lang},
                        {"hostVideo", header.hostVideo},
                        {"hostChannel", header.hostChannel},
                        {"autoplay", header.autoplay},
                        {"matches", header.matches ? nlohmann::json(*header.matches) : nlohmann::json(nullptr)},
                        {"host", header.desktopHost ? "desktop" : "headless"}};
    std::string out(ReplayBytes::kMagic, 8);
    out.push_back(static_cast<char>(ReplayBytes::kFormatVersion));
    // The channel name comes from the command line and may be any bytes: kept as they
    // are rather than refused.
    const std::string text = h.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    ReplayBytes::PutStr(out, text);
    for (const auto& [name, bytes] : saveFiles) {
        out.push_back('S');
        ReplayBytes::PutStr(out, name);
        ReplayBytes::PutStr(out, bytes);
    }
    Write(out);
}

ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

void ReplayWriter::Write(const std::string& bytes) {
    // After a failed write the file is gone: the failure was thrown once, and later records are
    // dropped quietly.
    if (!file_) return;
    crc_ = ReplayBytes::Crc32(crc_, bytes);
    written_ += bytes.size();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        // Taken before fclose, which may change errno.
        const std::string why = std::strerror(errno);
        // Closed here because the constructor writes too, and an object whose constructor throws
        // gets no destructor call. The null then keeps the destructor from closing it twice.
        std::fclose(file_);
        file_ = nullptr;
        throw std::runtime_error("cannot write the recording " + path_ + ": " + why);
    }
}

void ReplayWriter::BeginFrame(float dt, const std::vector<ReplayEvent>& events) {
    // An exact comparison: steps of 0.02 and 0.02 without events give an 'F' with flags 1, then a
    // bare 'f'.
    const bool sameDt = haveDt_ && dt == lastDt_;
    haveDt_ = true;
    lastDt_ = dt;
    std::string out;
    if (sameDt && events.empty()) {
        out.push_back('f');
    } else {
        out.push_back('F');
        out.push_back(static_cast<char>((sameDt ? 0 : 1) | (events.empty() ? 0 : 2)));
        if (!sameDt) ReplayBytes::PutF32(out, dt);
        if (!events.empty()) {
            ReplayBytes::PutVarint(out, events.size());
            for (const auto& e : events) PutEvent(out, e);
        }
    }
    Write(out);
}

void ReplayWriter::Answers(const std::vector<ReplayAnswer>& answers) {
    // The reader refuses an answer count of 0, so an empty list must not become a record.
    if (answers.empty()) return;
    std::string out(1, 'A');
    ReplayBytes::PutVarint(out, answers.size());
    for (const auto& a : answers) {
        ReplayBytes::PutStr(out, a.object);
        ReplayBytes::PutStr(out, a.method);
        ReplayBytes::PutStr(out, a.argument);
    }
    Write(out);
}

void ReplayWriter::Checkpoint(uint64_t frames, uint64_t fingerprint, bool closing) {
    // Nothing may follow the closing mark, so a checkpoint after the end is ignored.
    if (closed_) return;
    std::string out(1, closing ? 'E' : 'C');
    ReplayBytes::PutVarint(out, frames);
    ReplayBytes::PutU64(out, fingerprint);
    // Carries the running sum over this record's own bytes so far, before the checksum is appended
    // to them.
    const uint32_t crc = ReplayBytes::Crc32(crc_, out);
    ReplayBytes::PutU32(out, crc);
    if (closing) out.append(ReplayBytes::kClosing, 8);
    Write(out);
    // Write has just added this record to crc_ as well; clearing it afterwards starts the next
    // stretch behind it.
    crc_ = 0;
    closed_ = closing;
}

}  // namespace app
