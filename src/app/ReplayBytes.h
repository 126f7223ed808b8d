#pragma once
// The replay file's byte format, shared by its writer and its reader.
//
//   "QMREPLAY"  8 bytes of magic
//   u8          the format version (kFormatVersion)
//   varint n, n bytes   the header: a JSON object (build, seed, lang, hostVideo,
//                       hostChannel, autoplay, matches, host)
//   then records, each starting with a tag byte:
//   'S' str name, str bytes      a file of the save folder as the game found it
//   'f'                          a frame with the last frame's time step and no input
//   'F' u8 flags [f32 dt] [varint n, n events]
//                                a frame; flag 1: a time step follows, 2: events follow
//   'A' varint n, n answers      the host's answers delivered in the frame just begun
//   'C' varint frame, u64 fingerprint, u32 crc
//                                a checkpoint after that many frames; the crc covers every
//                                byte since the previous checkpoint (or the file's start)
//                                up to the crc itself
//   'E' same as 'C', then "QMRCLOSE"
//                                the end: the game closed the recording here; the fixed
//                                last bytes tell a damaged record near the end from a cut
// An event is u8 kind then: key u8 code, u8 bits (1 down, 2 shift); pointer u8 type,
// varint id, f32 x, f32 y; text str; composition str, varint cursor; safe area f32 top,
// f32 bottom (written when the window's insets change, the first frame included). An answer is
// str object, str method, str argument. A str is varint length then bytes; varints are
// LEB128, fixed-size numbers little-endian. A frame is written before it runs, so a
// crash leaves every frame up to the one it happened in.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class ReplayBytes {
public:
    static constexpr char kMagic[9] = "QMREPLAY";
    static constexpr char kClosing[9] = "QMRCLOSE";
    static constexpr uint8_t kFormatVersion = 1;
    static constexpr uint64_t kCheckpointFrames = 64;

    static void PutVarint(std::string& out, uint64_t v);
    static void PutU32(std::string& out, uint32_t v);
    static void PutU64(std::string& out, uint64_t v);
    static void PutF32(std::string& out, float v);
    static void PutStr(std::string& out, std::string_view s);

    static uint32_t Crc32(uint32_t crc, std::string_view bytes);
};

}  // namespace app
