#include "game/ui/Loading.h"

#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "game/core/SceneNames.h"
#include "game/platform/TorvelAdsManager.h"

namespace game {

void Loading::Update() {
    // The Back key quits on every screen, this one too, before the game scene's screen
    // switcher is there to hear it.
    if (Input::GetKeyDown(KeyCode::Escape)) TorvelAdsManager::Instance()->Quit();
    if (requested_) return;
    countTime += Time::deltaTime();
    // Exactly 2 s is not enough: the first frame past it loads the game scene.
    if (countTime > 2.0f) {
        requested_ = true;
        std::ostringstream line;
        line << "loading \"QuillmarScene\" after " << countTime << " s";
        LogInfo(line.str());
        SceneManager::LoadScene(kGameScene);
    }
}

}  // namespace game
