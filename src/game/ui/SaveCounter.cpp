/*
 * Polls the save record on each update and rewrites the text only when the chosen number differs
 * from the last one shown.
 */
#include "game/ui/SaveCounter.h"

#include <cmath>

#include "engine/ui/Text.h"
#include "game/data/OnceData.h"

namespace game {

void SaveCounter::OnEnable() {
    // Forgetting the last number makes even a count of 0 get written.
    shown_ = -1;
    Update();
}

void SaveCounter::Update() {
    if (!text) return;
    const ReqData& save = OnceData::Instance()->_SaveData;
    const long long now = value == EnumValue::Gold ? static_cast<long long>(save.mGold)
                                                   : static_cast<long long>(std::floor(save.mTrophy));
    if (now == shown_) return;
    shown_ = now;
    text->text = std::to_string(now);
}

}  // namespace game
