#pragma once
// Opens the real outfit-shop and sign-in templates on the shared game set-up: a fresh
// runtime, an in-memory preference store and a host that records commands and answers
// only when told to.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

class OutfitFixture : public GameFixture {
protected:
    using GameFixture::Shown;
    // Opens a panel as the registry does and runs its first frame (Init).
    template <class T> T* Open() {
        T* p = UIManager::Instance().ShowPanel<T>();
        Frames(2);
        return p;
    }
    // Closes through the registry and lets the fade-out finish, which destroys it.
    template <class T> void Close() {
        UIManager::Instance().HidePanel<T>();
        Frames(45);
    }
    static bool Shown(const eng::GameObject* go) { return go && go->activeSelf(); }
    template <class B> static bool Shown(const eng::Handle<B>& b) { return b && b->gameObject()->activeSelf(); }

    // The text of the last "ADShowAlert", or "" when none was sent.
    std::string LastAlert() const { return LastSent("ADShowAlert"); }
    // Answers the parked rewarded video.
    void Video(bool watched) {
        host->Answer(watched ? "callMsg" : "callFail", watched ? "ok" : "closed");
        Frames();
    }
    // No template of these panels may report a problem while loading.
    void ExpectCleanLoad(const std::string& file) {
        for (const auto& line : eng::Log::Lines()) EXPECT_EQ(line.find(file), std::string::npos) << line;
    }
};
