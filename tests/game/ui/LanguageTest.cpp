// The language of the texts: the --lang values, the locale rule, and what the game scene
// takes from the choice.
#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/scenes/Language.h"
#include "game/platform/ByteManager.h"
#include "game/ui/TooltipUI.h"
#include "game/ui/UIGameStart.h"
#include "game/ui/UIShop.h"
#include "game/ui/VideoRecordBtn.h"

namespace game::testing {
namespace {

// ParseOption takes just the two exact lower-case codes. Anything else, even "EN" or "zh_CN",
// gives nullopt rather than a default.
TEST(LanguageRule, OptionValues) {
    EXPECT_EQ(Language::ParseOption("zh"), std::optional<bool>(true));
    EXPECT_EQ(Language::ParseOption("en"), std::optional<bool>(false));
    for (const char* bad : {"", "EN", "de", "zh_CN", "english"}) EXPECT_EQ(Language::ParseOption(bad), std::nullopt) << bad;
}

// There are three outcomes: true for a zh locale, false for another language (de_DE gives false,
// so English texts), and nullopt when no language is named. The search stops at the first variable
// that is set, even when it is "C".
TEST(LanguageRule, TheFirstSetLocaleVariableDecides) {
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
    // A null pointer must not be streamed as a string, so an unset variable prints as "-" in the
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(Language::ChineseFromLocale(c.all, c.messages, c.lang), c.chinese)
            << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
}

class LanguageSceneTest : public SceneFixture {
protected:
    // The choice outlives the scene, so it goes back to Chinese here for the tests that follow.
    void TearDown() override {
        Language::SetChinese(true);
        SceneFixture::TearDown();
    }
};

TEST_F(LanguageSceneTest, TheSceneTakesTheChoiceForTablesAndTexts) {
    for (bool chinese : {true, false}) {
        // The language is chosen before the scene loads, because loading is when the tables and
        // texts are picked.
        Language::SetChinese(chinese);
        LoadScene(3, 0);
        EXPECT_EQ(gm->isChinese, chinese);
        const auto& stages = OnceData::Instance()->_StageDates;
        ASSERT_FALSE(stages.empty());
        // The Chinese table names its ranks in Chinese characters (beyond ASCII).
        const bool ascii = std::all_of(stages[0].name.begin(), stages[0].name.end(),
                                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        // One byte of 0x80 or more makes the name non-ASCII. Without the cast to unsigned char,
        // such bytes would be negative where char is signed and would pass as ASCII.
        EXPECT_EQ(ascii, !chinese) << stages[0].name;
        auto* shop = Engine::Get().FindObjectOfType<UIShop>(true);
        shop->gameObject()->SetActive(true);
        Step();
        const std::string title =
            shop->pageObject[0]->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text;
        EXPECT_EQ(title, chinese ? "平  民" : "COMMON");
        EXPECT_EQ(UIShop::NoGoldText(), chinese ? "金币不足" : "Not enough gold");
        shop->gameObject()->SetActive(false);

        // The toasts of our own follow the language; the Chinese ones stay as they were.
        OnceData::Instance()->_SaveData.mGold = 0;
        // With no gold the click is refused, and the refusal appears as a toast in the shared tip.
        UIGameStart::Instance->AddEnemyNumClick();
        auto* tip = ByteManager::Instance()->TipUI.get();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->textUI->text, chinese ? "金币不足" : "Not enough gold");
        // Ten steps of 0.02 s make a recording of 0.2 s, well below the 3 s limit, so stopping it
        // puts the failure text into the same tip.
        VideoRecordBtn::Instance->StarRecord();
        Step(10);
        VideoRecordBtn::Instance->StopRecord();
        EXPECT_EQ(tip->textUI->text, chinese ? "录屏失败：录制时间低于3秒" : "Recording failed: it was under 3 seconds");
        // Called by hand to end this round's scene. The framework calls it again after the last
        // round, so TearDown has to bear running twice in a row.
        TearDown();
    }
}

}  // namespace
}  // namespace game::testing
