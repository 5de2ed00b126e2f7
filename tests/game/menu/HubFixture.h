#pragma once
// The hub and the level panel built from the shipped templates, on the shared game set-up:
// an in-memory store, a frozen local clock and a host that only records commands (answers
// are handed to the receiver by the test itself).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

class HubFixture : public GameFixture {
protected:
    using GameFixture::Shown;
    static std::string StampSecondsAgo(int seconds) {
        return eng::Culture::FormatGeneral(eng::DateTime::FromFieldSeconds(eng::DateTime::Now().FieldSeconds() - seconds));
    }

    static UIManager& ui() { return UIManager::Instance(); }
    static bool Shown(const eng::Handle<eng::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
};
