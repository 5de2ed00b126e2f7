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
    // A value only read (computed, or owned by a store with its own setters).
    static void Register(const std::string& name, std::function<Json()> read);
    // A plain static: read and written by name (a scenario sets the level to play).
    template <class T>
    static void Register(const std::string& name, T* value) {
        Register(name, [value]() { return Json(*value); }, [value](const Json& j, std::string& error) {
            if (!FitsType<T>(j)) {
                error = "expected " + std::string(TypeWord<T>()) + ", found " + j.dump();
                return false;
            }
            *value = j.get<T>();
            return true;
        });
    }
    static std::optional<Json> Get(const std::string& name);
    // False with the reason when the name is unknown, read-only or the value does not fit.
    static bool Set(const std::string& name, const Json& value, std::string& error);

private:
    static void Register(const std::string& name, std::function<Json()> read,
                         std::function<bool(const Json&, std::string&)> write);
    template <class T> static bool FitsType(const Json& j) {
        if constexpr (std::is_same_v<T, bool>) return j.is_boolean();
        else if constexpr (std::is_integral_v<T>) return j.is_number_integer();
        else if constexpr (std::is_floating_point_v<T>) return j.is_number();
        else return j.is_string();
    }
    template <class T> static const char* TypeWord() {
        if constexpr (std::is_same_v<T, bool>) return "true or false";
        else if constexpr (std::is_integral_v<T>) return "a whole number";
        else if constexpr (std::is_floating_point_v<T>) return "a number";
        else return "a text";
    }
};

}  // namespace eng
