// Precinct: picks windowed or headless, wires the engine's services and runs the frames.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppLoop.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/prefs/Prefs.h"

namespace {

void RegisterAllTypes() {
    // Each library lists its component types once; content files find them by name.
}

std::string StartScene(const eng::CommandLine& cl) {
    if (!cl.scene.empty()) return cl.scene;
    const auto& scenes = eng::SceneManager::buildList();
    return scenes.empty() ? std::string() : scenes.front();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = eng::CommandLine::Parse(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "precinct: %s\n%s\n", error.c_str(), eng::CommandLine::Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::printf("%s\n", eng::CommandLine::Usage().c_str());
        return 0;
    }

    eng::Random::InitState(cl->seed ? *cl->seed
                                    : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    if (!cl->lang.empty()) eng::SetLanguageOverride(eng::ParseLanguageOption(cl->lang));
    eng::Prefs::OpenInDataDir(cl->dataDir.empty() ? eng::DefaultDataDir() : cl->dataDir);

    RegisterAllTypes();
    if (!eng::InstallSceneContent()) return 1;
    std::string start = StartScene(*cl);
    eng::SceneManager::LoadScene(start);

    eng::AppLoopSettings loop;
    loop.frames = cl->frames;
    int code = eng::RunAppLoop(loop);
    eng::Prefs::Save();
    return code;
}
