#pragma once
// Panels built from the shipped templates under a fresh canvas, on the shared game set-up
// with a host that only records commands: answers are delivered by hand through the
// receiver, so a test says exactly when a video ends or the channel information arrives.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

class RewardsFixture : public GameFixture {
protected:
    using GameFixture::Shown;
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

    bool Sent(const std::string& method, const std::string& parameter) const { return Count(method, parameter) > 0; }
    // The video request waiting for its answer is the last one sent.
    std::string LastVideo() const { return LastSent("TestADShowVideo"); }
    // Answers every channel request waiting so far, oldest first.
    void Channel(const std::string& json) {
        for (int guard = 0; guard < 64 && !receiver->ActionCh.empty(); ++guard) receiver->callChannel(json);
    }
};
