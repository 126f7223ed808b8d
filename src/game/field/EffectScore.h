#pragma once
// A short coloured text in the field ("-1", "+6 units!") that rises for 0.6 s and goes
// back to the pool. Long texts also grow to twice their size on the way up.
#include <string>

#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class EffectScore : public Behaviour {
public:
    engine::Text* _txtScore = nullptr;

    EffectScore();
    void setInit(const std::string& _score, const Color& _color);
    void MoveOverCallback();

    // Length in UTF-16 code units, the way the phone counts a string's characters.
    static int Utf16Length(const std::string& utf8);
};

}  // namespace game
