#pragma once
// A caption in both of the game's languages: when its object is first enabled it shows
// the Chinese or the English text, as GameManager::isChinese says.
#include <string>

#include "game/Engine.h"

namespace engine {
class Text;
}

namespace game {

class UILangText : public Behaviour {
public:
    std::string chinese;
    std::string english;

    void OnEnable() override;
    // The text for the current language.
    static const std::string& Pick(const std::string& chinese, const std::string& english);
};

}  // namespace game
