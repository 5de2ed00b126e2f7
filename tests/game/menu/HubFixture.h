#pragma once
// The hub and the level panel built from the shipped templates, on an in-memory store,
// a frozen local clock and a host that only records commands (answers are handed to the
// receiver by the test itself).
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
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/menu/MenuTypes.h"
#include "game/state/BrawnManager.h"
#include "game/state/StateTypes.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"

class HubHost : public eng::NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

class HubFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
        eng::Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        eng::RegisterUITypes();
        RegisterStateTypes();
        RegisterBridgeTypes();
        RegisterGameUITypes();
        RegisterMenuTypes();
        eng::Culture::SetCurrent("en_US");
        eng::LocalClock::Set(Noon().ToTimePoint());
        ResetStore();
        LanguageManager::ResetForTests();
        auto h = std::make_unique<HubHost>();
        host = h.get();
        eng::NativeHost::Use(std::move(h));
        receiver = eng::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    }
    void TearDown() override {
        eng::Runtime::Reset();
        eng::NativeHost::Use(nullptr);
        eng::Prefs::Use(nullptr);
        eng::LocalClock::UseSystemClock();
        eng::Culture::ResetToEnvironment();
        LanguageManager::ResetForTests();
    }

    // A fresh in-memory store that the economy's caches also see as unread.
    static void ResetStore() {
        eng::Prefs::Use(nullptr);
        BrawnManager& b = BrawnManager::Instance();
        b.SetCoins(0);
        b.SetBrawns(-1);
        b.SetGetBrawnsTime("");
        b.SetLevels(1);
        b.tempLevelId = 1;
        eng::Prefs::DeleteAll();
        eng::Prefs::Save();
    }

    static eng::DateTime Noon() { return eng::DateTime{2026, 12, 23, 12, 0, 0}; }
    static std::string StampSecondsAgo(int seconds) {
        return eng::Culture::FormatGeneral(eng::DateTime::FromFieldSeconds(eng::DateTime::Now().FieldSeconds() - seconds));
    }

    static void Frames(int n = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(dt);
    }
    static UIManager& ui() { return UIManager::Instance(); }
    static bool Shown(const eng::Handle<eng::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

    // Template problems are logged with the file name; a clean template logs none.
    static std::string TemplateProblems() {
        std::string out;
        for (const auto& line : eng::Log::Lines())
            if (line.find(".json") != std::string::npos) out += line + "\n";
        return out;
    }
    int Count(const std::string& method, const std::string& parameter) const {
        int n = 0;
        for (const auto& c : host->commands()) n += c.method == method && c.parameter == parameter;
        return n;
    }

    HubHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
};
