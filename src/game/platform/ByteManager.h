#pragma once
// The short-video platform wrapper. Of its operations the game uses the toast.
#include <string>

#include "game/Engine.h"

namespace game {

class ByteManager {
public:
    static ByteManager* Instance();
    // Shows `text` as a 2-second toast.
    void ShowTip(const std::string& text);
    // The last toast shown (tests read it).
    const std::string& lastTip() const { return lastTip_; }

private:
    std::string lastTip_;
};

}  // namespace game
