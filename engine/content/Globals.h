#pragma once
// Named static values the game shares ("Constants.level"), readable by name so tools and
// scenario scripts can check them. Each owner registers its statics once.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/Reflect.h"

namespace eng {

class Globals {
public:
    static void Register(const std::string& name, std::function<Json()> read);
    template <class T>
    static void Register(const std::string& name, T* value) {
        Register(name, [value]() { return Json(*value); });
    }
    static std::optional<Json> Get(const std::string& name);
};

}  // namespace eng
