#pragma once
// The set-up every game test starts from: a fresh process (ResetGame: an in-memory
// store the economy also sees as unread, the language back to its default) with the game
// registered (RegisterGame), the shipped content, a frozen local clock and culture, and
// a host that only records commands (answers are handed to the receiver by the test itself). Fixtures derive from
// it and add their own objects after GameFixture::SetUp().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/platform/Culture.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/state/BrawnManager.h"
#include "game/ui/LanguageManager.h"

class GameFixture : public ::testing::Test {
protected:
    class RecordingHost : public eng::NativeHost {
    protected:
        void OnCall(const std::string&, const std::string&) override {}
    };

    void SetUp() override {
        eng::Log::SetEcho(false);
        ResetGame();
        eng::Log::Clear();
        eng::Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        RegisterGame(GameHost::None);
        eng::Culture::SetCurrent("en_US");
        eng::LocalClock::Set(Noon().ToTimePoint());
        std::unique_ptr<eng::NativeHost> h = MakeHost();
        host = h.get();
        eng::NativeHost::Use(std::move(h));
        receiver = eng::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    }
    void TearDown() override { ResetGame(); }

    // A fixture that wants the host to answer by itself installs another one here.
    virtual std::unique_ptr<eng::NativeHost> MakeHost() { return std::make_unique<RecordingHost>(); }

    static eng::DateTime Noon() { return eng::DateTime{2026, 12, 23, 12, 0, 0}; }

    static constexpr float kFrame = 1.0f / 60.0f;
    static void Frames(int n = 1, float dt = kFrame) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(dt);
    }

    // Which objects of a list are switched on, in order.
    static std::vector<bool> Shown(const std::vector<eng::Handle<eng::GameObject>>& list) {
        std::vector<bool> out;
        for (const auto& g : list) out.push_back(g->activeSelf());
        return out;
    }

    // Template problems are logged with the file name; a clean template logs none.
    static std::string TemplateProblems() {
        std::string out;
        for (const auto& line : eng::Log::Lines())
            if (line.find(".json") != std::string::npos) out += line + "\n";
        return out;
    }

    // Commands sent with exactly this parameter, or with any parameter.
    int Count(const std::string& method, const std::string& parameter) const {
        int n = 0;
        for (const auto& c : host->commands()) n += c.method == method && c.parameter == parameter;
        return n;
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const auto& c : host->commands()) n += c.method == method;
        return n;
    }
    const eng::HostCommand& Last() const { return host->commands().back(); }
    // The parameter of the latest command of this kind, or "" when none was sent.
    std::string LastSent(const std::string& method) const {
        for (auto it = host->commands().rbegin(); it != host->commands().rend(); ++it)
            if (it->method == method) return it->parameter;
        return "";
    }

    eng::NativeHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
};
