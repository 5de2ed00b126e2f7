#pragma once
// Scenes by name or build index. Loading replaces every object of the current scene
// except those kept with DontDestroyOnLoad; it happens at the end of the frame in which
// it was asked for, and sceneLoaded fires once the new scene's objects are awake.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

// Progress of an asynchronous load; the loading screens read it.
class AsyncOperation {
public:
    float progress = 0.0f;           // reaches 0.9 while waiting for activation, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // Scene names in build order (index 0 is the first scene).
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings();
    // Builds the named scene's objects into the active scene; false when it does not exist.
    using Loader = std::function<bool(const std::string& name)>;
    static void SetLoader(Loader loader);

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();

    using SceneLoadedFn = std::function<void(const Scene&)>;
    // Returns a token for RemoveSceneLoaded. Engine systems that live for the process
    // pass persistent = true, so a Runtime::Reset between tests keeps them subscribed.
    static int AddSceneLoaded(SceneLoadedFn fn, bool persistent = false);
    static void RemoveSceneLoaded(int token);

    // The scene that DontDestroyOnLoad objects move to.
    static constexpr int kDontDestroyScene = -1;

    // ---- called by the runtime
    static void ApplyPending();   // end of frame: performs a requested load
    static void AdvanceAsync();   // once a frame: moves asynchronous loads on
    static void Reset();
    static int activeSceneHandle();
};

}  // namespace eng
