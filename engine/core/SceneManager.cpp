/*
 * Holds the scene bookkeeping behind the static scene API: one shared state with the build list,
 * the loader, the active scene, load requests and listeners. Load calls only record a request.
 * AdvanceAsync moves asynchronous loads towards the single pending slot, and ApplyPending later
 * swaps scenes, so objects are not replaced in the middle of a callback. The build list and loader
 * must be set before ApplyPending runs, or the request is logged and dropped.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
};
struct SceneState {
    std::vector<std::string> buildList;
    SceneManager::Loader loader;
    Scene active{"Untitled", -1, 1};
    // Starts at 2 because the untitled scene holds handle 1; 0 marks an invalid scene and -1 the
    // kept objects.
    int nextHandle = 2;
    bool pending = false;
    std::string pendingName;
    std::shared_ptr<AsyncOperation> pendingOp;
    std::vector<AsyncLoad> async;
    struct Listener {
        int token;
        SceneManager::SceneLoadedFn fn;
        bool persistent;
    };
    std::vector<Listener> listeners;
    int nextToken = 1;
};
SceneState& S() {
    static SceneState s;
    return s;
}

// Gives the first position when a name is listed twice, and -1 when it is absent.
int IndexOf(const std::string& name) {
    auto& b = S().buildList;
    auto it = std::find(b.begin(), b.end(), name);
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

std::string NameOf(int index) {
    auto& b = S().buildList;
    return index >= 0 && index < static_cast<int>(b.size()) ? b[index] : std::string();
}
}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> names) { S().buildList = std::move(names); }
const std::vector<std::string>& SceneManager::buildList() { return S().buildList; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }
void SceneManager::SetLoader(Loader loader) { S().loader = std::move(loader); }

// There is one pending slot, so the last request before ApplyPending wins.
void SceneManager::LoadScene(const std::string& name) {
    S().pending = true;
    S().pendingName = name;
    S().pendingOp = nullptr;
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Line("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
        return;
    }
    LoadScene(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    S().async.push_back({op, name});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string name = NameOf(buildIndex);
    if (name.empty()) {
        Log::Line("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: it is not in the build list");
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(name);
}

Scene SceneManager::GetActiveScene() { return S().active; }
int SceneManager::activeSceneHandle() { return S().active.handle; }

int SceneManager::AddSceneLoaded(SceneLoadedFn fn, bool persistent) {
    int token = S().nextToken++;
    S().listeners.push_back({token, std::move(fn), persistent});
    return token;
}

void SceneManager::RemoveSceneLoaded(int token) {
    auto& l = S().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [&](auto& p) { return p.token == token; }), l.end());
}

void SceneManager::AdvanceAsync() {
    auto& s = S();
    // Loading itself is quick; progress is spread over a few frames so loading screens
    // see it move, and activation waits for allowSceneActivation.
    for (auto it = s.async.begin(); it != s.async.end();) {
        auto& op = *it->op;
        op.progress = std::min(0.9f, op.progress + 0.3f);
        // Progress goes 0.3, 0.6, 0.9, so a load can activate on its third call at the earliest.
        // While the slot is taken it stays queued at 0.9 and tries again next frame.
        if (op.progress >= 0.9f && op.allowSceneActivation && !s.pending) {
            s.pending = true;
            s.pendingName = it->name;
            s.pendingOp = it->op;
            it = s.async.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneManager::ApplyPending() {
    auto& s = S();
    if (!s.pending) return;
    // Cleared before the loader and listeners run, so a load they request survives until the next
    // call.
    s.pending = false;
    std::string name = s.pendingName;
    auto op = s.pendingOp;
    s.pendingOp = nullptr;
    if (IndexOf(name) < 0 || !s.loader) {
        Log::Line("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        return;
    }
    // Must precede the change of active scene, since the old handle selects what to destroy.
    Runtime::Get().DestroySceneObjects(s.active.handle);
    s.active = Scene{name, IndexOf(name), s.nextHandle++};
    Time::S().levelLoadTime = Time::S().time;
    bool ok;
    {
        // The inner block ends this scope before listeners are called, so they find the new
        // objects awake.
        Runtime::ActivationScope scope;
        ok = s.loader(name);
    }
    if (!ok) Log::Line("Scene '" + name + "' failed to load; it is empty");
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
    // Iterating a copy means a listener added now first hears the next load, and one removed now
    // may still be called.
    auto listeners = s.listeners;  // a listener may subscribe or unsubscribe
    for (auto& l : listeners) l.fn(s.active);
}

// Keeps the build list, loader and both counters, so listener tokens are not reused.
void SceneManager::Reset() {
    auto& s = S();
    s.active = Scene{"Untitled", -1, 1};
    s.pending = false;
    s.pendingOp = nullptr;
    s.async.clear();
    auto& l = s.listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [](auto& x) { return !x.persistent; }), l.end());
}

}  // namespace eng
