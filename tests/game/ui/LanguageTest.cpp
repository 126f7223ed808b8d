// The language of the texts: the --lang values, the locale rule, and what the game scene
// takes from the choice.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/scenes/Language.h"
#include "game/ui/UIShop.h"

namespace game::testing {
namespace {

// A rejected value gives nullopt, which stays distinct from false: "en" is a valid choice that
// happens to be false. The match is exact, so "EN" and "zh_CN" fail although a locale variable may
// hold "zh_CN".
TEST(LanguageRule, OptionValues) {
    EXPECT_EQ(Language::ParseOption("zh"), std::optional<bool>(true));
    EXPECT_EQ(Language::ParseOption("en"), std::optional<bool>(false));
    for (const char* bad : {"", "EN", "de", "zh_CN", "english"}) EXPECT_EQ(Language::ParseOption(bad), std::nullopt) << bad;
}

TEST(LanguageRule, TheFirstSetLocaleVariableDecides) {
    // A row's nullopt means the variables name no language. A named language other than Chinese
    // gives false, so German and French end up with the English texts.
    struct Case {
        const char *all, *messages, *lang;
        std::optional<bool> chinese;
    } cases[] = {
        {nullptr, nullptr, nullptr, std::nullopt},
        {"", "", "", std::nullopt},
        {nullptr, nullptr, "C", std::nullopt},
        {nullptr, nullptr, "C.UTF-8", std::nullopt},
        {nullptr, nullptr, "POSIX", std::nullopt},
        {nullptr, nullptr, "en_GB.UTF-8", false},
        {nullptr, nullptr, "de_DE@euro", false},
        {nullptr, nullptr, "zh_CN.UTF-8", true},
        {nullptr, nullptr, "zh_TW", true},
        {nullptr, "fr_FR.UTF-8", "zh_CN.UTF-8", false},  // LC_MESSAGES before LANG
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", true},  // LC_ALL before both
        {"C", "en_US.UTF-8", nullptr, std::nullopt},  // LC_ALL=C names no language
        {"", "en_US.UTF-8", "C", false},  // an empty variable counts as unset
    };
    for (const Case& c : cases)
        EXPECT_EQ(Language::ChineseFromLocale(c.all, c.messages, c.lang), c.chinese)
            << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
}

// The language choice is static and outlives the scene, so TearDown puts Chinese back for
// whichever test runs next.
class LanguageSceneTest : public SceneFixture {
protected:
    void TearDown() override {
        Language::SetChinese(true);
        SceneFixture::TearDown();
    }
};

TEST_F(LanguageSceneTest, TheSceneTakesTheChoiceForTablesAndTexts) {
    for (bool chinese : {true, false}) {
        // The choice has to come before the load, because the stage table checked below is filled
        // with the scene.
        Language::SetChinese(chinese);
        LoadScene(3, 0);
        EXPECT_EQ(gm->isChinese, chinese);
        const auto& stages = OnceData::Instance()->_StageDates;
        ASSERT_FALSE(stages.empty());
        // The Chinese table names its ranks in Chinese characters (beyond ASCII).
        const bool ascii = std::all_of(stages[0].name.begin(), stages[0].name.end(),
                                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        EXPECT_EQ(ascii, !chinese) << stages[0].name;
        // The shop starts hidden, so the search must include inactive objects.
        auto* shop = Engine::Get().FindObjectOfType<UIShop>(true);
        shop->gameObject()->SetActive(true);
        Step();
        const std::string title =
            shop->pageObject[0]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
        EXPECT_EQ(title, chinese ? "平  民" : "COMMON");
        EXPECT_EQ(UIShop::NoGoldText(), chinese ? "金币不足" : "Not enough gold");
        // Called by hand so the second language starts from a fresh scene. The framework calls it
        // again after the test, so it must bear running twice.
        TearDown();
    }
}

}  // namespace
}  // namespace game::testing
