#pragma once
// The culture (ICU locale) that dates are written and read in. Saved timestamps are
// stored as the culture's general text, so FormatGeneral and ParseGeneral must
// round-trip exactly. ICU stays behind this header.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"
#include "engine/platform/LocalClock.h"

namespace eng {

class Culture {
public:
    // Accepts POSIX or BCP 47 style names ("en_US", "zh-CN", "zh_CN.UTF-8").
    // Unknown names are refused with a log line and leave the culture unchanged.
    static bool SetCurrent(std::string_view name);
    // Canonical ICU name of the culture in use, e.g. "en_US". Until SetCurrent is
    // called this is the one the environment asks for.
    static std::string Current();
    // LC_ALL, then LC_TIME, then LANG; "C", "POSIX", unset or unknown mean en_US.
    static std::string FromEnvironment(const EnvReader& env);
    static void ResetToEnvironment();

    // Short date and time with seconds, e.g. "12/23/26, 4:05:06 PM" or
    // "2026/12/23 16:05:06". Spaces are plain ASCII spaces so any font shows them.
    // Empty for an invalid DateTime.
    static std::string FormatGeneral(const DateTime& time);
    // Reads FormatGeneral's text back. Also tolerates other spacing (no-break spaces,
    // doubled spaces) and a four-digit year; anything else, including out-of-range
    // fields such as month 13, gives nothing rather than a rolled-over date.
    static std::optional<DateTime> ParseGeneral(std::string_view text);
    // Short date only, e.g. "12/23/26".
    static std::string FormatShortDate(const DateTime& time);
    // Reads FormatShortDate's text back (midnight of that day), as strictly as ParseGeneral.
    static std::optional<DateTime> ParseShortDate(std::string_view text);

    // The cultures the game ships in; a date saved by an earlier run may be in any of them.
    static constexpr const char* kStoredCultures[] = {"en_US", "zh_CN", "zh_TW"};
    // Reads a date an earlier run stored, perhaps while the system ran another culture.
    // The current culture's reading counts when it is plausible (2000 or later and at
    // most a day after `now`); otherwise the first plausible reading of the other stored
    // cultures; otherwise the current culture's reading if it is 2000 or later (a clock
    // set back), else nothing, and the caller falls back as for damaged text.
    // Writing stays in the current culture's form (FormatGeneral / FormatShortDate).
    static std::optional<DateTime> ReadStoredGeneral(std::string_view text, const DateTime& now);
    static std::optional<DateTime> ReadStoredShortDate(std::string_view text, const DateTime& now);
};

}  // namespace eng
