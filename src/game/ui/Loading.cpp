#include "game/ui/Loading.h"

#include <sstream>

#include "engine/core/SceneManager.h"

namespace game {

void Loading::Update() {
    if (requested_) return;
    countTime += Time::deltaTime();
    // Exactly 2 s is not enough: the first frame past it loads the game scene.
    if (countTime > 2.0f) {
        requested_ = true;
        std::ostringstream line;
        line << "loading \"QuillmarScene\" after " << countTime << " s";
        LogInfo(line.str());
        SceneManager::LoadScene("QuillmarScene");
    }
}

}  // namespace game
