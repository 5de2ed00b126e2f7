// Every prefab and scene the game ships loads without a single content problem: an
// unknown type or field, a bad value or a broken reference would show as a log line
// that starts with the file's path.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "game/Game.h"

using namespace eng;

namespace {
class ShippedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGame(GameHost::None); }
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        Log::Clear();
    }
    void TearDown() override { ResetGame(); }

    static std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& l : Log::Lines())
            if (l.rfind(Resources::ContentRoot(), 0) == 0) out.push_back(l);
        return out;
    }
};
}  // namespace

TEST_F(ShippedContent, EveryPrefabLoadsCleanly) {
    std::string root = Resources::ContentRoot() + "/prefabs/";
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        std::string rel = e.path().string().substr(root.size());
        rel = rel.substr(0, rel.size() - 5);
        Log::Clear();
        GameObject* go = Instantiate(Resources::Load(rel));
        EXPECT_TRUE(go) << rel;
        EXPECT_EQ(Problems(), std::vector<std::string>{}) << rel;
        Runtime::Reset();
        ++count;
    }
    EXPECT_GT(count, 20);
}

TEST_F(ShippedContent, EverySceneOfTheBuildListLoadsCleanly) {
    ASSERT_TRUE(InstallSceneContent());
    const std::vector<std::string> scenes = SceneManager::buildList();
    for (const std::string& name : scenes) {
        Runtime::Reset();
        ASSERT_TRUE(InstallSceneContent());
        Log::Clear();
        SceneManager::LoadScene(name);
        Runtime::Get().Step(1.0f / 60.0f);
        EXPECT_EQ(SceneManager::GetActiveScene().name, name);
        EXPECT_EQ(Problems(), std::vector<std::string>{}) << name;
    }
}
