#include "game/ui/UIGameStart.h"

#include "game/data/OnceData.h"

namespace game {

int UIGameStart::GetTrophyLv() {
    OnceData* data = OnceData::Instance();
    const auto& stages = data->_StageDates;
    const double trophy = data->_SaveData.mTrophy;
    const int n = static_cast<int>(stages.size());
    for (int i = n - 1; i >= 0; --i) {
        if (trophy >= static_cast<double>(stages[static_cast<size_t>(i)].number)) return i == n - 1 ? i - 1 : i;
    }
    return 0;
}

}  // namespace game
