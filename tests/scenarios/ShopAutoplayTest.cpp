// The program's language option and the autoplay's visits to the skin shop, as a user
// runs them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestFolders.h"

namespace {

class ShopAutoplayTest : public ::testing::Test {
protected:
    // The program without a display, as the tests of the language and the shop want it.
    static testing_support::Outcome Run(const std::string& args) {
        return testing_support::RunProgram(args, "env -u DISPLAY -u WAYLAND_DISPLAY ");
    }
    testing_support::TempFolder dir{"quillmar-shopplay"};
};

TEST_F(ShopAutoplayTest, ABadLanguageIsRefusedInOneLine) {
    const testing_support::Outcome o = Run("--headless --lang de --frames 1");
    const std::string& out = o.out;
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(out.find("--lang"), std::string::npos) << out;
    EXPECT_NE(out.find("zh (Chinese) or en (English)"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(ShopAutoplayTest, AutoplayBuysTheNextAffordableSkinAndPlaysInIt) {
    // 450 gold at 30 trophies: skin 1 (100) and skin 2 (150) can be bought, skin 3 (200)
    // only with the gold left after them, which is too little.
    std::ofstream(dir / "QuillmarSave")
        << R"({"mGold":450,"mTrophy":30,"myPlayerName":"P","ArrShopEnemy":[3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"myStarNumLv":0,"myStarPowerLv":0,"Level":3,"mPowerWave":0})";
    const testing_support::Outcome o = Run("--headless --autoplay --matches 3 --seed 4 --quiet --save-dir " + dir.path().string());
    const std::string& out = o.out;
    ASSERT_EQ(o.code, 0) << out;
    std::vector<int> skins;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("{\"match\"", 0) != 0) continue;
        skins.push_back(nlohmann::json::parse(line).at("skin").get<int>());
    }
    ASSERT_EQ(skins.size(), 3u) << out;
    EXPECT_EQ(skins[0], 1);
    EXPECT_EQ(skins[1], 2);
    std::ifstream in(dir / "QuillmarSave");
    const auto saved = nlohmann::json::parse(in);
    const auto states = saved.at("ArrShopEnemy").get<std::vector<int>>();
    EXPECT_EQ(states[1], 2);
    EXPECT_EQ(std::count(states.begin(), states.end(), 3), 1);
    EXPECT_EQ(states[static_cast<size_t>(skins[2])], 3);
}

}  // namespace
