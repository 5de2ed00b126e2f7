#pragma once
// Opens the real outfit-shop and sign-in templates on a fresh runtime, an in-memory
// preference store and a host that records commands and answers only when told to.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/platform/Culture.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/menu/MenuTypes.h"
#include "game/state/BrawnManager.h"
#include "game/state/StateTypes.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"

class OutfitFixture : public ::testing::Test {
protected:
    class QuietHost : public eng::NativeHost {
    protected:
        void OnCall(const std::string&, const std::string&) override {}
    };

    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
        eng::Prefs::Use(nullptr);
        eng::Culture::SetCurrent("en_US");
        LanguageManager::ResetForTests();
        LanguageManager::mLanguage = Language::English;
        eng::RegisterRenderTypes();
        eng::RegisterUITypes();
        RegisterStateTypes();
        RegisterBridgeTypes();
        RegisterGameUITypes();
        RegisterMenuTypes();
        auto h = std::make_unique<QuietHost>();
        host = h.get();
        eng::NativeHost::Use(std::move(h));
        eng::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        BrawnManager::Instance().SetCoins(0);
    }
    void TearDown() override {
        eng::Runtime::Reset();
        eng::NativeHost::Use(nullptr);
        eng::Prefs::Use(nullptr);
        eng::LocalClock::UseSystemClock();
        eng::Culture::ResetToEnvironment();
    }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Runtime::Get().Step(1.0f / 60.0f);
    }
    // Opens a panel as the registry does and runs its first frame (Init).
    template <class T> T* Open() {
        T* p = UIManager::Instance().ShowPanel<T>();
        Step(2);
        return p;
    }
    // Closes through the registry and lets the fade-out finish, which destroys it.
    template <class T> void Close() {
        UIManager::Instance().HidePanel<T>();
        Step(45);
    }
    static bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
    template <class B> static bool Shown(const eng::Handle<B>& b) { return b && b->gameObject()->activeSelf(); }

    // The text of the last "ADShowAlert", or "" when none was sent.
    std::string LastAlert() const {
        for (auto it = host->commands().rbegin(); it != host->commands().rend(); ++it)
            if (it->method == "ADShowAlert") return it->parameter;
        return "";
    }
    int Count(const std::string& method, const std::string& parameter) const {
        int n = 0;
        for (const auto& c : host->commands()) n += c.method == method && c.parameter == parameter;
        return n;
    }
    // Answers the parked rewarded video.
    void Video(bool watched) {
        host->Answer(watched ? "callMsg" : "callFail", watched ? "ok" : "closed");
        Step();
    }
    // No template of these panels may report a problem while loading.
    void ExpectCleanLoad(const std::string& file) {
        for (const auto& line : eng::Log::Lines()) EXPECT_EQ(line.find(file), std::string::npos) << line;
    }

    QuietHost* host = nullptr;
};
