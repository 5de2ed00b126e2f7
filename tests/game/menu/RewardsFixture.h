#pragma once
// Panels built from the shipped templates under a fresh canvas, with a host that only
// records commands: answers are delivered by hand through the receiver, so a test says
// exactly when a video ends or the channel information arrives.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/bridge/BridgeTypes.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/menu/MenuTypes.h"
#include "game/state/BrawnManager.h"
#include "game/ui/GameUITypes.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"

class RecordingHost : public eng::NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

class RewardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
        eng::Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        eng::RegisterUITypes();
        RegisterBridgeTypes();
        RegisterGameUITypes();
        RegisterMenuTypes();
        eng::Prefs::Use(nullptr);
        // The store caches what it read; a fresh in-memory store must look unread.
        BrawnManager& b = BrawnManager::Instance();
        b.SetCoins(0);
        b.SetBrawns(-1);
        b.SetLevels(1);
        eng::Prefs::DeleteAll();
        LanguageManager::mLanguage = Language::English;
        auto h = std::make_unique<RecordingHost>();
        host = h.get();
        eng::NativeHost::Use(std::move(h));
        receiver = eng::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    }
    void TearDown() override {
        eng::Runtime::Reset();
        eng::NativeHost::Use(nullptr);
        eng::Prefs::Use(nullptr);
        LanguageManager::mLanguage = Language::English;
    }

    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(1.0f / 60.0f);
    }
    static UIManager& ui() { return UIManager::Instance(); }
    static void Press(const eng::Handle<eng::Button>& b) {
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->gameObject()->activeInHierarchy()) << b->gameObject()->name << " is hidden";
        b->Press();
    }
    static bool Shown(const eng::Handle<eng::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    static bool Open(const std::string& type) {
        BasePanel* p = UIManager::FindRegistered(type);
        return p && p->gameObject()->activeInHierarchy();
    }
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
    bool Sent(const std::string& method, const std::string& parameter) const { return Count(method, parameter) > 0; }
    // The video request waiting for its answer is the last one sent.
    std::string LastVideo() const {
        for (auto it = host->commands().rbegin(); it != host->commands().rend(); ++it)
            if (it->method == "TestADShowVideo") return it->parameter;
        return "";
    }
    // Answers every channel request waiting so far, oldest first.
    void Channel(const std::string& json) {
        for (int guard = 0; guard < 64 && !receiver->ActionCh.empty(); ++guard) receiver->callChannel(json);
    }

    RecordingHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
};
