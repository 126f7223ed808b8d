/*
 * Shows a caption in Chinese or English on the object's text, falling back to Chinese without a
 * GameManager.
 */
#include "game/ui/UILangText.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

// The result refers to one of the arguments and must not outlive them.
const std::string& UILangText::Pick(const std::string& zh, const std::string& en) {
    const GameManager* gm = GameManager::Instance;
    return (!gm || gm->isChinese) ? zh : en;
}

void UILangText::OnEnable() {
    if (auto* t = gameObject()->GetComponent<Text>()) t->text = Pick(chinese, english);
}

}  // namespace game
