/*
 * Shows a waiting text, then lets a delayed EndPairing release the match; Awake exposes that
 * method under the name Invoke uses.
 */
#include "game/ui/StandInReady.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

void StandInReady::Awake() { Expose("EndPairing", [this] { EndPairing(); }); }

void StandInReady::OnEnable() {
    if (statusText) statusText->text = "Finding an opponent...";
    Invoke("EndPairing", 3.0f);
}

void StandInReady::EndPairing() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The tutorial is closed before the pause is lifted, so the match does not start running with
    // it on.
    if (gm->mHelp > 0) {
        gm->mHelp = 0;
        LogInfo("the guided tutorial is closed; a regular match starts");
    }
    gm->isPause = false;
    if (statusText) statusText->text = "Push the wall onto the far line!";
}

}  // namespace game
