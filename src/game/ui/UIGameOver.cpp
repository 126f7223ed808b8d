#include "game/ui/UIGameOver.h"

namespace game {

UIGameOver* UIGameOver::Instance = nullptr;
void UIGameOver::Awake() { Instance = this; }
void UIGameOver::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void UIGameOver::ToLayer() {}

}  // namespace game
