/*
 * Converts channels and platforms to names and back through two tables indexed by enum value, so
 * tables and enums must keep the same order.
 */
#include "game/bridge/ClientIde.h"

#include <array>

namespace {
// "vivo" stands at index 1, so it parses to the channel with value 1. An array size larger than
// the list would leave null pointers, which the comparison in ParseChannel cannot take.
constexpr std::array<const char*, 26> kChannels = {
    "Null", "vivo", "huawei", "huawei_o", "huawei_blank", "test", "xiaomi", "oppo", "honor",
    "honor_o", "douyin", "douyin_rpk", "vivo_rpk", "vivo_o_rpk", "oppo_rpk", "oppo_o_rpk", "xiaomi_rpk",
    "xiaomi_o_rpk", "huawei_rpk", "huawei_o_rpk", "honor_rpk", "honor_o_rpk", "google", "g233", "wx", "other"};
constexpr std::array<const char*, 7> kPlatforms = {"Android", "Ios", "WebGL", "Rpk", "Ohter", "Pc", "Null"};
}  // namespace

std::optional<Channel> ParseChannel(std::string_view name) {
    for (size_t i = 0; i < kChannels.size(); ++i)
        if (name == kChannels[i]) return static_cast<Channel>(i);
    return std::nullopt;
}

std::optional<Platform> ParsePlatform(std::string_view name) {
    for (size_t i = 0; i < kPlatforms.size(); ++i)
        if (name == kPlatforms[i]) return static_cast<Platform>(i);
    return std::nullopt;
}

const char* ChannelName(Channel c) {
    // A negative value turns into a huge size_t, so the single upper test catches it too.
    auto i = static_cast<size_t>(c);
    return i < kChannels.size() ? kChannels[i] : "?";
}

const char* PlatformName(Platform p) {
    auto i = static_cast<size_t>(p);
    return i < kPlatforms.size() ? kPlatforms[i] : "?";
}
