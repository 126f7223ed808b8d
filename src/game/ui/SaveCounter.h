#pragma once
// A text that shows a number of the save record (the gold or the trophies) as it is,
// written only when it changes.
#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class SaveCounter : public Behaviour {
public:
    enum class EnumValue { Gold, Trophy };
    EnumValue value = EnumValue::Gold;
    engine::Text* text = nullptr;

    void OnEnable() override;
    void Update() override;

private:
    long long shown_ = -1;
};

}  // namespace game
