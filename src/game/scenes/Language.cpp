/*
 * Turns the --lang value or the locale variables into a Chinese-or-English choice; neither
 * function changes the stored flag, so the result takes effect only through SetChinese.
 */
#include "game/scenes/Language.h"

namespace game {

std::optional<bool> Language::ParseOption(const std::string& value) {
    if (value == "zh") return true;
    if (value == "en") return false;
    return std::nullopt;
}

std::optional<bool> Language::ChineseFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    if (!chosen) return std::nullopt;
    const std::string name = chosen;
    // The language part: up to the territory, codeset or modifier.
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    // "C.UTF-8" has been cut to "C" here and "zh_CN.UTF-8" to "zh"; a name without a separator,
    // such as "fr", stays whole because substr accepts npos.
    if (language == "C" || language == "POSIX") return std::nullopt;
    return language == "zh";
}

}  // namespace game
