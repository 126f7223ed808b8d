// One configuration table read from any bytes. Every fault must come out as a
// ConfigError (anything else escaping is a crash), and every row that is accepted must
// hold values inside the ranges the game relies on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/data/ConfigError.h"
#include "game/data/EnemyUpdate.h"
#include "game/data/NameInfo.h"
#include "game/data/ShopDate.h"
#include "game/data/StageDate.h"
#include "game/data/TableReader.h"

using namespace game;

namespace {

// Aborting makes a broken range a crash that the fuzzer reports with its input; the ConfigError
// handler below cannot swallow it.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "table fuzz: accepted a row with %s\n", what);
    std::abort();
}

// The row type of the table under test picks the overload, so a new table type needs its own
// Check.
void Check(const EnemyUpdate& r) {
    if (r.Number < 0 || r.Number > EnemyUpdate::kMaxNumber) Fail("an army size out of range");
    // Written as a negated "inside" test so that NaN fails too: NaN compares false with both
    // bounds, and "below or above" would let it through.
    if (!(r.Power >= EnemyUpdate::kMinPower && r.Power <= EnemyUpdate::kMaxPower)) Fail("a power out of range");
    if (r.Nmoney < -EnemyUpdate::kMaxPrice || r.Nmoney > EnemyUpdate::kMaxPrice) Fail("a price out of range");
    if (r.Pmoney < -EnemyUpdate::kMaxPrice || r.Pmoney > EnemyUpdate::kMaxPrice) Fail("a price out of range");
}

void Check(const StageDate& r) {
    int lo = 0, hi = 0;
    // The parse runs first, so lo and hi are compared only after it has succeeded.
    if (!StageDate::ParseAiNumber(r.ainumber, lo, hi) || lo < 0 || hi > StageDate::kMaxArmy)
        Fail("an opponent army out of range");
    if (r.number < 0 || r.number > StageDate::kMaxTrophy) Fail("a trophy threshold out of range");
    if (r.difficulty < 0 || r.difficulty > StageDate::kMaxIndex) Fail("a difficulty out of range");
    if (r.buff < -StageDate::kMaxBuff || r.buff > StageDate::kMaxBuff) Fail("a pad interval out of range");
    // A name such as "../x" is refused for its slash as well as its dots.
    if (r.picture.empty() || r.picture.find('/') != std::string::npos || r.picture.find('.') != std::string::npos)
        Fail("a picture name that leaves its folder");
}

void Check(const ShopDate& r) {
    if (r.Trophy < 0 || r.Trophy > ShopDate::kMaxTrophy) Fail("a trophy threshold out of range");
    if (r.StoreMoney < -ShopDate::kMaxPrice || r.StoreMoney > ShopDate::kMaxPrice) Fail("a price out of range");
}

void Check(const NameInfo& r) {
    if (r.chinese.empty() || r.english.empty()) Fail("an empty name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        // QUILLMAR_FUZZ_TABLE is a macro naming the row type, so each build of this target
        // exercises one table. The path given here must match the prefix tested in the handler.
        for (const auto& row : TableReader::Read<QUILLMAR_FUZZ_TABLE>("Quillmar/Config/fuzz", text)) Check(row);
    } catch (const ConfigError& e) {
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // prefix test.
        if (std::string(e.what()).rfind("Quillmar/Config/fuzz: ", 0) != 0) {
            std::fprintf(stderr, "table fuzz: a message that does not name the table: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
