/*
 * Checks how a resource name turns into a file under the asset root: which extensions are tried,
 * in what order, and which names are refused. The tests write small files into a temporary folder,
 * whose "assets" subfolder is made the asset root before each test. Error-level log messages are
 * gathered along the way, so a test can tell a quiet miss from a reported refusal.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "TestFolders.h"

namespace fs = std::filesystem;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = temp.path();
        assets.Set(base / "assets");
        engine::SetLogSink([this](int level, const std::string& m) {
            if (level == engine::kLogError) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The sink holds this fixture's pointer, so it must be removed before the fixture is
        // destroyed.
        engine::SetLogSink(nullptr);
    }
    // The path is relative to base, not to the asset folder, so a test can also place a file
    // outside the assets. The stream is a temporary and closes at the end of its statement, so the
    // text is on disk before any lookup.
    void Put(const fs::path& rel, const std::string& text) {
        fs::create_directories((base / rel).parent_path());
        std::ofstream(base / rel, std::ios::binary) << text;
    }
    testing_support::TempFolder temp{"quillmar-res"};
    testing_support::AssetRootScope assets;
    fs::path base;
    std::vector<std::string> errors;
};

TEST_F(ResourcesTest, LoadsTextByNameTryingJsonThenTxtThenBare) {
    Put("assets/Quillmar/Config/EnemyUpdate.json", R"([{"Grade":1,"Number":3}])");
    Put("assets/Quillmar/Config/NameInfo.json", R"([{"chinese":"小明","english":"Ming"}])");
    // Two files share this name, so reading back "json" proves that .json is tried before .txt.
    Put("assets/Quillmar/Config/Both.json", "json");
    Put("assets/Quillmar/Config/Both.txt", "txt");
    Put("assets/Quillmar/Config/Notes.txt", "notes");
    Put("assets/Quillmar/Config/Bare", "bare");
    fs::create_directories(base / "assets/Quillmar/Config/Folder.json");  // a folder, not a text

    EXPECT_EQ(Resources::LoadText("Quillmar/Config/EnemyUpdate"), R"([{"Grade":1,"Number":3}])");
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/NameInfo"), R"([{"chinese":"小明","english":"Ming"}])");
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/Both"), "json");
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/Notes"), "notes");
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/Bare"), "bare");
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/Missing"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Quillmar/Config/Folder"), std::nullopt);
    // A name that finds nothing is not an error: Missing and Folder give nullopt without logging.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ResourcesTest, FindFileTriesTheGivenExtensionsInOrder) {
    Put("assets/Quillmar/sound/Click.wav", "RIFF");
    Put("assets/Quillmar/Image/hand.png", "PNG");
    Put("assets/Quillmar/Image/hand.jpg", "JPG");
    EXPECT_EQ(Resources::FindFile("Quillmar/sound/Click", {".wav"}), base / "assets/Quillmar/sound/Click.wav");
    // Both pictures exist, so the order of the caller's list decides.
    EXPECT_EQ(Resources::FindFile("Quillmar/Image/hand", {".jpg", ".png"}), base / "assets/Quillmar/Image/hand.jpg");
    EXPECT_EQ(Resources::FindFile("Quillmar/sound/Click", {".ogg"}), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetFolderAreRefused) {
    // This file really exists one level above the asset root, so a lookup that followed
    // "../secret" would find it.
    Put("secret.json", "outside the assets");
    Put("assets/Quillmar/..hidden.json", "dots inside a name are fine");
    const std::string refused[] = {
        "../secret",
        "Quillmar/../../secret",
        "Quillmar\\..\\..\\secret",
        "..",
        (base / "secret").string(),  // absolute
        "",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE("name \"" + name + "\"");
        errors.clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::FindFile(name, {".json"}), std::nullopt);
        // One error for each of the two calls; a plain miss would log none.
        EXPECT_EQ(errors.size(), 2u);
    }
    errors.clear();
    EXPECT_EQ(Resources::LoadText("Quillmar/..hidden"), "dots inside a name are fine");
    EXPECT_TRUE(errors.empty());
}

}  // namespace
