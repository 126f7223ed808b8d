#pragma once
// The language of the texts a player sees: the shipped Chinese, or English. The program
// picks it before the game scene is built (from --lang, else from the locale), and the
// scene hands it to the match manager as GameManager::isChinese, which every screen and
// the stage table follow.
#include <optional>
#include <string>

namespace game {

class Language {
public:
    static bool chinese() { return chinese_; }
    static void SetChinese(bool chinese) { chinese_ = chinese; }

    // The value of --lang: "zh" Chinese, "en" English; nullopt for anything else.
    static std::optional<bool> ParseOption(const std::string& value);

    // What the locale asks for, read as the C library does: the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty decides. "C", "POSIX" (with or
    // without a codeset such as C.UTF-8) and no value at all name no language: nullopt,
    // and the game keeps Chinese. A name starting with "zh" is Chinese; any other
    // (en_GB.UTF-8, de_DE, fr) is English, the one other language the game has.
    static std::optional<bool> ChineseFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

private:
    static inline bool chinese_ = true;
};

}  // namespace game
