#pragma once
// What one finished match moves into the save record, and when each part is stored:
// - opening the result counts the match (Level) and wears off a match of the power
//   upgrade's head start, in memory;
// - the trophy change is counted into the record a tick at a time (or settled at once);
//   when the count is complete the trophies, the base gold (30 for a win, 10 for a loss)
//   and Level are stored together, so a game ended on the result screen after that has
//   been paid all of it;
// - the extra gold of a triple-gold video is stored once, when its coins have landed or
//   at once when the result screen goes away before they did.
// The screen shows the count and the coins; the ledger alone writes the record.
namespace game {

class OnceData;

class ResultLedger {
public:
    // Opens the result of a match won or lost against an opponent with `opponentTrophies`.
    void Open(OnceData& data, bool win, double opponentTrophies);

    float trophyReward() const { return trophyReward_; }  // still to count, signed
    int baseGold() const { return baseGold_; }
    bool countStored() const { return countStored_; }

    // Counts `tick` trophies (signed, towards the change) into the record; when that
    // completes the change, stores the record and returns true.
    bool CountTick(OnceData& data, float tick);
    // Counts whatever is left at once and stores the record (nothing when already stored).
    void SettleCount(OnceData& data);

    // A triple-gold video paid `extra` gold on top of the base; stored by StoreExtra.
    void AddExtra(int extra);
    int extraOwed() const { return extraOwed_; }
    // Stores the extra gold still owed, once (nothing when none is owed).
    void StoreExtra(OnceData& data);

private:
    void StoreCount(OnceData& data);
    float trophyReward_ = 0;
    int pan_ = 0;  // 1 counting up, -1 down, 0 done
    int baseGold_ = 0;
    int extraOwed_ = 0;
    bool opened_ = false;
    bool countStored_ = false;
};

}  // namespace game
