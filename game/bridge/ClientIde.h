#pragma once
// The vocabulary of the native host: command names, operation types, channels, platforms.
#include <optional>
#include <string>
#include <string_view>

namespace ClientIde {
inline constexpr const char* Img = "CustomizeImg";
inline constexpr const char* Interstitial = "ADInterstitial";
inline constexpr const char* Video = "ADShowVideo";
inline constexpr const char* NativeNt = "ADShowNativeNt";
inline constexpr const char* Native = "ADShowNative";
inline constexpr const char* iconNative = "showIconNavtive";
inline constexpr const char* HideNative = "ADHideNative";
inline constexpr const char* Quit = "ADShowQuit";
inline constexpr const char* MoreExciting = "ADShowMoreExciting";
inline constexpr const char* Yscl = "YinSiZhengCe";
inline constexpr const char* YsclVal = "YinSiZhengCeVal";
inline constexpr const char* Alert = "ADShowAlert";
inline constexpr const char* Toast = "ADShowTost";
inline constexpr const char* TestNative = "TestADShowNative";
inline constexpr const char* TestInterstitial = "TestADInterstitial";
inline constexpr const char* TestVideo = "TestADShowVideo";
inline constexpr const char* Ready = "onReady";
inline constexpr const char* ChannelInfo = "onChannelInfo";
inline constexpr const char* Logout = "onLogout";
inline constexpr const char* ABPath = "onAbPath";
inline constexpr const char* ReqOperate = "onReqOperate";
inline constexpr const char* onSideBar = "onShowSideCardView";
inline constexpr const char* onInit = "onInit";
inline constexpr const char* EnterGame = "onEnterGame";
inline constexpr const char* vibShort = "onVibrateShort";
inline constexpr const char* vibLong = "onVibrateLong";
}  // namespace ClientIde

// Operation types the host may push after "onReqOperate".
namespace JOperate {
inline constexpr const char* LBR = "Lucky bag rain";
inline constexpr const char* RP = "Random props";
}  // namespace JOperate

// Which store or platform build is running; the host names channels exactly so.
enum class Channel : int {
    Null, vivo, huawei, huawei_o, huawei_blank, test, xiaomi, oppo, honor, honor_o, douyin, douyin_rpk,
    vivo_rpk, vivo_o_rpk, oppo_rpk, oppo_o_rpk, xiaomi_rpk, xiaomi_o_rpk, huawei_rpk, huawei_o_rpk,
    honor_rpk, honor_o_rpk, google, g233, wx, other
};

enum class Platform : int { Android, Ios, WebGL, Rpk, Ohter, Pc, Null };

// Exact, case-sensitive names; nothing for a name outside the list.
std::optional<Channel> ParseChannel(std::string_view name);
std::optional<Platform> ParsePlatform(std::string_view name);
const char* ChannelName(Channel c);
const char* PlatformName(Platform p);
