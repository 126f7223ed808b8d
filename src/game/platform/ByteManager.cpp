#include "game/platform/ByteManager.h"

namespace game {

ByteManager* ByteManager::Instance() {
    static ByteManager instance;
    return &instance;
}

void ByteManager::ShowTip(const std::string& text) {
    lastTip_ = text;
    LogInfo("tip: " + text);
}

}  // namespace game
