// The save record as read at start-up, from any bytes at all. Besides the sanitizers'
// checks: whatever reads as a record is written back in a form that reads again whole
// (never set aside) and equal, and nothing but the documented error escapes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/ReqData.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save record fuzz: %s: %s\n", what, detail.substr(0, 400).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> replaced;
    game::ReqData record;
    try {
        record = game::ReqData::Salvage(text, &replaced);
    } catch (const std::runtime_error&) {
        return 0;  // unreadable as a whole: set aside by the game, which is right
    }
    if (record.ArrShopEnemy.size() < static_cast<size_t>(game::ReqData::kShopSlots)) Fail("short skin array", text);

    // What the game stores after reading this must read back whole and equal.
    const std::string stored = record.ToJson();
    std::vector<std::string> again;
    game::ReqData back;
    try {
        back = game::ReqData::Salvage(stored, &again);
    } catch (const std::exception& e) {
        Fail("a stored record cannot be read", stored + " (" + e.what() + ")");
    }
    if (!again.empty()) Fail("a stored record would be set aside", stored + " (" + again.front() + ")");
    if (!(back == record)) Fail("a stored record reads back different", stored);
    if (back.ToJson() != stored) Fail("a stored record is not written the same way twice", stored);
    return 0;
}
