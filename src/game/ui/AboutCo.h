#pragma once
// The about panel: the host bridge's version, and a tap anywhere closes it. Taps do
// nothing during its first second, so the quick taps that opened it cannot close it.
#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class AboutCo : public Behaviour {
public:
    engine::Text* _verText = nullptr;  // where the version goes (template)

    void Awake() override;
    void Start() override;
    void OnInit();
    void onClickBtn();
};

}  // namespace game
