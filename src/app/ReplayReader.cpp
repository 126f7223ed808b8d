/*
 * Turns a recording's bytes into a ReplayTape, or throws a ReplayError saying why it cannot. Read
 * loads the file whole and hands it to Parse, which checks magic, format and build, reads the JSON
 * header, then walks the records by their tag. Running out of bytes inside a record gives the tape
 * up to that record, unless the file ends with the closing mark; contents that break a rule throw
 * with exit code 3. A running checksum and the last time step pass from record to record, so they
 * must be read in file order.
 */
#include "app/ReplayReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ReplayByteReader.h"
#include "app/ReplayBytes.h"
#include "app/ReplayError.h"
#include "engine/platform/Input.h"

namespace app {

namespace {

// Marked noreturn so the checks below can stand as plain guards, with no return after them.
[[noreturn]] void Damaged(const std::string& name, size_t at, const std::string& what) {
    throw ReplayError(3, "the recording " + name + " is damaged at byte " + std::to_string(at) + ": " + what);
}

// Reads one event; false when the buffer ended inside it.
bool GetEvent(ReplayByteReader& r, ReplayEvent& e, const std::string& name) {
    const size_t at = r.pos();
    uint8_t kind;
    if (!r.GetU8(kind)) return false;
    // Checked before the cast, so the switch sees just the named kinds. SafeArea has the highest
    // number; a kind added after it is refused until this bound moves.
    if (kind > static_cast<uint8_t>(ReplayEvent::Kind::SafeArea)) Damaged(name, at, "an event of unknown kind");
    e.kind = static_cast<ReplayEvent::Kind>(kind);
    uint8_t a, b;
    uint64_t v;
    switch (e.kind) {
        case ReplayEvent::Kind::Key:
            if (!r.GetU8(a) || !r.GetU8(b)) return false;
            // SelectAll is the upper bound for key codes, so one numbered after it would be
            // refused here. Bits above 3 would mean a flag this format does not have.
            if (a > static_cast<uint8_t>(engine::KeyCode::SelectAll) || b > 3) Damaged(name, at, "a key event");
            e.code = a;
            e.down = (b & 1) != 0;
            e.shift = (b & 2) != 0;
            return true;
        case ReplayEvent::Kind::Pointer:
            if (!r.GetU8(a) || !r.GetVarint(v) || !r.GetF32(e.x) || !r.GetF32(e.y)) return false;
            if (a > 2) Damaged(name, at, "a pointer event of unknown type");
            e.code = a;
            // Undoes the writer's widening through 32 bits: an id of -1 is stored as 4294967295
            // and comes back as -1.
            e.pointerId = static_cast<int>(static_cast<uint32_t>(v));
            return true;
        case ReplayEvent::Kind::Text:
            return r.GetStr(e.text);
        case ReplayEvent::Kind::Composition:
            if (!r.GetStr(e.text) || !r.GetVarint(v)) return false;
            e.cursor = static_cast<int>(static_cast<uint32_t>(v));
            return true;
        case ReplayEvent::Kind::SafeArea:
            if (!r.GetF32(e.x) || !r.GetF32(e.y)) return false;
            // Written as a negated range because comparisons with NaN are false: a NaN inset fails
            // the range and is refused too.
            if (!(e.x >= 0 && e.x <= engine::Input::kReferenceHeight && e.y >= 0 &&
                  e.y <= engine::Input::kReferenceHeight))
                Damaged(name, at, "a safe area outside the screen");
            return true;
    }
    return false;
}

// A missing key, a wrong type and text that is not JSON all throw inside the try, and the one
// catch reports them as damage at `at`.
ReplayHeader ParseHeader(const std::string& text, const std::string& name, size_t at) {
    ReplayHeader h;
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        h.build = j.at("build").get<std::string>();
        h.seed = j.at("seed").get<uint64_t>();
        h.lang = j.at("lang").get<std::string>();
        h.hostVideo = j.at("hostVideo").get<std::string>();
        h.hostChannel = j.at("hostChannel").get<std::string>();
        h.autoplay = j.at("autoplay").get<bool>();
        // The key must be there, but null stands for a run without a match count and leaves the
        // optional empty.
        if (!j.at("matches").is_null()) h.matches = j.at("matches").get<int>();
        const std::string host = j.at("host").get<std::string>();
        // Caught just below, so a bad host is reported like the other unreadable fields.
        if (host != "desktop" && host != "headless") throw std::runtime_error("host \"" + host + "\"");
        h.desktopHost = host == "desktop";
    } catch (const std::exception& e) {
        Damaged(name, at, std::string("its header does not read: ") + e.what());
    }
    // Kept outside the try: Damaged throws a std::runtime_error itself, which the catch would wrap
    // in a second message.
    if (h.lang != "zh" && h.lang != "en") Damaged(name, at, "its header names the language \"" + h.lang + "\"");
    if (h.hostVideo != "reward" && h.hostVideo != "none" && h.hostVideo != "late")
        Damaged(name, at, "its header names the video answer \"" + h.hostVideo + "\"");
    return h;
}

}  // namespace

ReplayTape ReplayReader::Read(const std::string& path, const std::string& build) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(2, "cannot read the recording " + path + ": " + std::strerror(errno));
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) throw ReplayError(2, "cannot read the recording " + path);
    return Parse(all.str(), path, build);
}

ReplayTape ReplayReader::Parse(const std::string& bytes, const std::string& name, const std::string& build) {
    ReplayTape tape;
    tape.bytes = bytes.size();
    // Eight bytes of magic and one of format; the size test also makes bytes[8] below a valid
    // read.
    if (bytes.size() < 9 || bytes.compare(0, 8, ReplayBytes::kMagic) != 0)
        throw ReplayError(2, name + " is not a Quillmar recording");
    const uint8_t format = static_cast<uint8_t>(bytes[8]);
    if (format != ReplayBytes::kFormatVersion)
        throw ReplayError(2, name + " is a recording of format " + std::to_string(format) + "; this build reads format " +
                                 std::to_string(ReplayBytes::kFormatVersion));
    ReplayByteReader r(bytes);
    uint8_t skip;
    // Steps over the nine bytes already checked, so that the header is read from byte 9 and
    // positions stay those of the file.
    for (int i = 0; i < 9; ++i) r.GetU8(skip);
    std::string headerText;
    // A cut here throws instead of giving a short tape: without the header there is no seed and
    // there are no options to start a game with.
    if (!r.GetStr(headerText)) {
        if (r.malformed()) Damaged(name, 9, "its header's length");
        throw ReplayError(3, "the recording " + name + " ends inside its header: nothing to play");
    }
    tape.header = ParseHeader(headerText, name, 9);
    if (!build.empty() && tape.header.build != build)
        throw ReplayError(2, name + " was recorded by build " + tape.header.build + "; this is build " + build +
                                 ", which may play it differently");

    // The first checksummed stretch starts at byte 0, magic and header included, as the writer's
    // does.
    uint32_t crc = ReplayBytes::Crc32(0, r.Since(0));
    size_t crcFrom = r.pos();
    // These two mirror the writer's haveDt_ and lastDt_: a frame that leaves its time step out
    // takes the one stored last.
    bool haveDt = false;
    float lastDt = 0;
    // Frames are kept once a whole record of them has been read; a file that ends inside
    // a record is cut there.
    const bool endsClosed =
        bytes.size() >= 8 && bytes.compare(bytes.size() - 8, 8, ReplayBytes::kClosing) == 0;
    // Callers pass the start of the unfinished record, so cutAt is where the part that was used
    // ends.
    auto cut = [&](size_t at) {
        // A file that ends as a closed recording does was not cut: a record ran past it.
        if (endsClosed) Damaged(name, at, "a record runs past the recording's end");
        tape.closed = false;
        tape.cutAt = at;
        return tape;
    };
    while (!r.atEnd()) {
        const size_t at = r.pos();
        uint8_t tag;
        // Cannot fail: the loop's condition has just seen a byte left.
        r.GetU8(tag);
        if (tag == 'S') {
            if (!tape.frames.empty()) Damaged(name, at, "a save file after the first frame");
            std::string file, content;
            if (!r.GetStr(file) || !r.GetStr(content)) {
                if (r.malformed()) Damaged(name, at, "a save file's length");
                return cut(at);
            }
            // The name is later joined to the save folder's path, so just these two pass; one such
            // as "../x" is refused.
            if (file != "QuillmarSave" && file != "QuillmarSave.bak")
                Damaged(name, at, "a save file named \"" + file + "\"");
            tape.saveFiles.emplace_back(file, content);
        } else if (tag == 'f') {
            if (!haveDt) Damaged(name, at, "a frame that repeats a time step before any was given");
            tape.frames.push_back(ReplayFrame{lastDt, {}, {}});
        } else if (tag == 'F') {
            uint8_t flags;
            ReplayFrame frame;
            // Holds unless flag 1 brings a new step: flags 2 means events on top of the last time
            // step.
            frame.dt = lastDt;
            if (!r.GetU8(flags)) return cut(at);
            if (flags > 3) Damaged(name, at, "a frame with unknown flags");
            if (flags & 1) {
                if (!r.GetF32(frame.dt)) return cut(at);
                // The negated test refuses NaN as well as negative steps; 0 and 3600 themselves
                // pass.
                if (!(frame.dt >= 0) || frame.dt > 3600) Damaged(name, at, "a frame's time step");
                haveDt = true;
                lastDt = frame.dt;
            } else if (!haveDt) {
                Damaged(name, at, "a frame without a time step before any was given");
            }
            if (flags & 2) {
                uint64_t n;
                if (!r.GetVarint(n)) {
                    if (r.malformed()) Damaged(name, at, "a frame's event count");
                    return cut(at);
                }
                // An event takes at least one byte, so a count above the file's size cannot be
                // true. Zero is refused because the writer leaves flag 2 clear when there are no
                // events.
                if (n == 0 || n > bytes.size()) Damaged(name, at, "a frame's event count");
                // Grown as the events read, so a damaged count cannot ask for the earth.
                for (uint64_t k = 0; k < n; ++k) {
                    ReplayEvent e;
                    if (!GetEvent(r, e, name)) {
                        if (r.malformed()) Damaged(name, at, "an event's text");
                        return cut(at);
                    }
                    frame.events.push_back(std::move(e));
                }
            }
            tape.frames.push_back(std::move(frame));
        } else if (tag == 'A') {
            // Answers belong to the frame read last, so there has to be one.
            if (tape.frames.empty()) Damaged(name, at, "host answers before the first frame");
            uint64_t n;
            if (!r.GetVarint(n)) {
                if (r.malformed()) Damaged(name, at, "an answer count");
                return cut(at);
            }
            if (n == 0 || n > bytes.size()) Damaged(name, at, "an answer count");
            // Gathered aside first, so that a cut in the middle leaves the frame untouched.
            std::vector<ReplayAnswer> answers;
            for (uint64_t k = 0; k < n; ++k) {
                ReplayAnswer a;
                if (!r.GetStr(a.object) || !r.GetStr(a.method) || !r.GetStr(a.argument)) {
                    if (r.malformed()) Damaged(name, at, "an answer's text");
                    return cut(at);
                }
                answers.push_back(std::move(a));
            }
            // A frame's answers are whole or not there at all.
            auto& into = tape.frames.back().answers;
            // Appended, not assigned: the writer makes one record per call, and several after the
            // same frame keep their order.
            into.insert(into.end(), answers.begin(), answers.end());
        } else if (tag == 'C' || tag == 'E') {
            uint64_t frames, fingerprint;
            uint32_t stored;
            if (!r.GetVarint(frames) || !r.GetU64(fingerprint)) return cut(at);
            // Must come before GetU32 moves the position: the sum covers this record's tag, frame
            // count and fingerprint, but not the stored checksum itself.
            const uint32_t computed = ReplayBytes::Crc32(crc, r.Since(crcFrom));
            if (!r.GetU32(stored)) return cut(at);
            if (stored != computed) Damaged(name, at, "the bytes before this checkpoint do not match its checksum");
            // The count is of frames since the start, not since the previous checkpoint, so it is
            // compared with the whole tape.
            if (frames != tape.frames.size())
                Damaged(name, at, "a checkpoint after " + std::to_string(frames) + " frames, but " +
                                      std::to_string(tape.frames.size()) + " came before it");
            tape.checkpoints.push_back(ReplayCheckpoint{frames, fingerprint});
            // The next stretch begins right after the stored checksum, just as the writer sets its
            // crc_ back to 0.
            crc = 0;
            crcFrom = r.pos();
            if (tag == 'E') {
                // Exactly the eight closing bytes may follow an 'E'; further records or trailing
                // bytes are damage.
                if (bytes.size() - r.pos() != 8 || !endsClosed)
                    Damaged(name, r.pos(), "the recording's end is not where its closing mark is");
                tape.closed = true;
                return tape;
            }
        } else {
            Damaged(name, at, "a record of unknown kind");
        }
        // Adds the finished record to the running sum. After a 'C' the range is empty, and the sum
        // of nothing leaves crc at 0.
        crc = ReplayBytes::Crc32(crc, std::string_view(bytes).substr(crcFrom, r.pos() - crcFrom));
        crcFrom = r.pos();
    }
    // The bytes ran out between two records with no 'E' seen: the frames are all whole, yet the
    // tape counts as cut, at the file's length.
    return cut(bytes.size());
}

}  // namespace app
