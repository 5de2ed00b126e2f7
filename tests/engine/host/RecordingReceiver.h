#pragma once
// Records what a host answers, as the game's receiver would get it.
#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

class RecordingReceiver : public eng::Component {
public:
    std::vector<std::pair<std::string, std::string>> got;
    bool OnMessage(std::string_view m, const std::any& a) override {
        got.emplace_back(std::string(m), std::any_cast<std::string>(a));
        return true;
    }
};
