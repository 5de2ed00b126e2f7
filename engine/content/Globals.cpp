#include "engine/content/Globals.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, std::function<Json()>>& Table() {
    static std::map<std::string, std::function<Json()>> t;
    return t;
}
}  // namespace

void Globals::Register(const std::string& name, std::function<Json()> read) { Table()[name] = std::move(read); }

std::optional<Json> Globals::Get(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second();
}

}  // namespace eng
