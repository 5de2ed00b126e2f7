/*
 * Keeps shared values as callbacks in one table keyed by name, so Get asks the owner for the
 * current value at each call and Set leaves the checking of a value to the owner's write function.
 */
#include "engine/content/Globals.h"

#include <map>

namespace eng {
namespace {
struct Entry {
    std::function<Json()> read;
    std::function<bool(const Json&, std::string&)> write;  // empty: read-only
};
// Built on first call, so owners may register from static initialisers in any order. Registering a
// name again replaces its entry.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

void Globals::Register(const std::string& name, std::function<Json()> read) { Table()[name] = {std::move(read), {}}; }

void Globals::Register(const std::string& name, std::function<Json()> read,
                       std::function<bool(const Json&, std::string&)> write) {
    Table()[name] = {std::move(read), std::move(write)};
}

std::optional<Json> Globals::Get(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second.read();
}

bool Globals::Set(const std::string& name, const Json& value, std::string& error) {
    auto it = Table().find(name);
    if (it == Table().end()) {
        error = "no shared value " + name;
        return false;
    }
    if (!it->second.write) {
        error = name + " is read-only";
        return false;
    }
    return it->second.write(value, error);
}

}  // namespace eng
