/*
 * Pays out a match in two separate parts: Open fixes the amounts, ticks or a settle move the
 * trophies and end in StoreCount, while extra gold waits in extraOwed_ for StoreExtra.
 */
#include "game/data/ResultLedger.h"

#include "game/data/OnceData.h"
#include "game/data/RankRule.h"

namespace game {

void ResultLedger::Open(OnceData& data, bool win, double opponentTrophies) {
    if (opened_) return;  // one result per match
    opened_ = true;
    baseGold_ = RankRule::BaseGold(win);
    trophyReward_ = RankRule::TrophyReward(win, opponentTrophies, data._SaveData.mTrophy);
    pan_ = trophyReward_ < 0 ? -1 : trophyReward_ > 0 ? 1 : 0;
    data.WearOffPowerWave();
    data.CountMatch();
    // CountTick ignores a zero change, so the gold and match count are stored here.
    if (pan_ == 0) StoreCount(data);
}

bool ResultLedger::CountTick(OnceData& data, float tick) {
    if (countStored_ || pan_ == 0) return false;
    data.AddTrophies(tick);
    trophyReward_ -= tick;
    // Ends on a sign change too: 1 left minus a tick of 2 gives -1.
    if ((trophyReward_ <= 0 && pan_ > 0) || (trophyReward_ >= 0 && pan_ < 0)) {
        StoreCount(data);
        return true;
    }
    return false;
}

void ResultLedger::SettleCount(OnceData& data) {
    if (!opened_ || countStored_) return;
    // Earlier ticks are already in the record: of 10 with 4 counted, this adds 6.
    data.AddTrophies(trophyReward_);
    trophyReward_ = 0;
    StoreCount(data);
}

void ResultLedger::StoreCount(OnceData& data) {
    pan_ = 0;
    countStored_ = true;
    data.AddGold(baseGold_);
    data.Save();
}

void ResultLedger::AddExtra(int extra) {
    if (extra > 0) extraOwed_ = SaturatingAdd(extraOwed_, extra);
}

void ResultLedger::StoreExtra(OnceData& data) {
    if (extraOwed_ <= 0) return;
    data.AddGold(extraOwed_);
    // Cleared so a repeated call pays nothing.
    extraOwed_ = 0;
    data.Save();
}

}  // namespace game
