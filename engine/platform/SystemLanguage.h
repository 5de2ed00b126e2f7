#pragma once
// Which language the player's system asks for. The game only ships English and
// Chinese texts; anything else is reported as Other and shown in English.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace eng {

enum class SystemLanguage { English, Chinese, Other };

// Classifies one locale name: "zh", "zh_CN.UTF-8", "zh-Hant", "ZH_tw@stroke" are
// Chinese; "en_GB", "C", "POSIX" and "" are English; the rest is Other.
SystemLanguage ClassifyLanguageTag(std::string_view tag);

// The locale name the language comes from, encoding and modifier dropped: the first
// entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG. Empty when none is set.
std::string SystemLanguageTag(const EnvReader& env);
// The same for the process, with an override giving "zh" or "en".
std::string SystemLanguageTag();

SystemLanguage DetectSystemLanguage(const EnvReader& env);
// The override when set, otherwise what the process environment says.
SystemLanguage CurrentSystemLanguage();

// `--lang zh|en` wins over the environment; nullopt clears it.
void SetLanguageOverride(std::optional<SystemLanguage> language);
std::optional<SystemLanguage> LanguageOverride();
// Reads a --lang value: "zh"/"en", "chinese"/"english" or a Chinese or English locale
// name; nothing for anything else so the command line can report it.
std::optional<SystemLanguage> ParseLanguageOption(std::string_view text);

// "en", "zh" or "other", for logs.
const char* LanguageCode(SystemLanguage language);

}  // namespace eng
