#include "CoreFixture.h"
#include "engine/core/SceneManager.h"

using namespace eng;

namespace {
int g_loads = 0;
void UseTwoScenes() {
    // The position in this list is the build index, so "First" is 0 and "Second" is 1.
    SceneManager::SetBuildList({"First", "Second"});
    SceneManager::SetLoader([](const std::string& name) {
        ++g_loads;
        GameObject::Create("made-by-" + name);
        return true;
    });
}
}  // namespace

TEST_F(CoreTest, DontDestroyOnLoadSurvivesWhileOthersGo) {
    UseTwoScenes();
    auto* kept = GameObject::Create("kept");
    auto* keptChild = GameObject::Create("kept-child");
    keptChild->transform()->SetParent(kept->transform());
    DontDestroyOnLoad(keptChild);  // keeps its root
    Handle<GameObject> gone(GameObject::Create("gone"));
    std::string loadedName;
    SceneManager::AddSceneLoaded([&](const Scene& s) { loadedName = s.name; });
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(gone) << "the load happens at the end of the frame";
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_NE(GameObject::Find("kept/kept-child"), nullptr);
    EXPECT_NE(GameObject::Find("made-by-Second"), nullptr);
    EXPECT_EQ(loadedName, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // Loading by index clears the marker of the scene before, since it was not marked to be kept.
    SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(GameObject::Find("made-by-Second"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
}

TEST_F(CoreTest, AsyncLoadReportsProgressAndWaitsForActivation) {
    UseTwoScenes();
    auto op = SceneManager::LoadSceneAsync("Second");
    op->allowSceneActivation = false;
    // Without permission to activate, progress waits at 0.9 however many frames pass. Once
    // allowed, one frame finishes the load.
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("made-by-Second"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("made-by-Second"), nullptr);
}

TEST_F(CoreTest, UnknownSceneIsLoggedAndNothingChanges) {
    UseTwoScenes();
    Handle<GameObject> stay(GameObject::Create("stay"));
    // The name is not in the build list, so the current objects must stay.
    SceneManager::LoadScene("Nowhere");
    Frames(1);
    EXPECT_TRUE(stay);
    EXPECT_TRUE(Log::Contains("Nowhere"));
}
