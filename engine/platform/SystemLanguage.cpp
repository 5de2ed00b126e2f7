#include "engine/platform/SystemLanguage.h"

#include <atomic>
#include <cctype>

namespace eng {
namespace {

// Stored as int + 1 so 0 means "no override"; atomic because the audio or loader
// thread may ask for the language while the main thread parses the command line.
std::atomic<int> gOverride{0};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first non-empty entry of a colon-separated LANGUAGE list.
std::string FirstListEntry(std::string_view list) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) end = list.size();
        std::string entry = BareLocaleName(list.substr(start, end - start));
        if (!entry.empty()) return entry;
        start = end + 1;
    }
    return {};
}

}  // namespace

SystemLanguage ClassifyLanguageTag(std::string_view tag) {
    std::string bare = Lower(BareLocaleName(tag));
    if (bare.empty() || bare == "c" || bare == "posix") return SystemLanguage::English;
    std::string language = bare.substr(0, bare.find_first_of("_-"));
    // ISO 639-1 and 639-2 codes, the Mandarin and Cantonese codes, and glibc's old
    // aliases ("chinese-s") all read Chinese text.
    if (language == "zh" || language == "zho" || language == "chi" || language == "cmn" || language == "yue" ||
        language == "chinese")
        return SystemLanguage::Chinese;
    if (language == "en" || language == "eng" || language == "english") return SystemLanguage::English;
    return SystemLanguage::Other;
}

std::string SystemLanguageTag(const EnvReader& env) {
    if (auto list = FirstSetVariable(env, {"LANGUAGE"})) {
        std::string entry = FirstListEntry(*list);
        if (!entry.empty()) return entry;
    }
    if (auto value = FirstSetVariable(env, {"LC_ALL", "LC_MESSAGES", "LANG"})) return BareLocaleName(*value);
    return {};
}

std::string SystemLanguageTag() {
    if (auto language = LanguageOverride()) return LanguageCode(*language);
    return SystemLanguageTag(ProcessEnvironment());
}

SystemLanguage DetectSystemLanguage(const EnvReader& env) { return ClassifyLanguageTag(SystemLanguageTag(env)); }

SystemLanguage CurrentSystemLanguage() {
    if (auto language = LanguageOverride()) return *language;
    return DetectSystemLanguage(ProcessEnvironment());
}

void SetLanguageOverride(std::optional<SystemLanguage> language) {
    gOverride.store(language ? static_cast<int>(*language) + 1 : 0);
}

std::optional<SystemLanguage> LanguageOverride() {
    int value = gOverride.load();
    if (value == 0) return std::nullopt;
    return static_cast<SystemLanguage>(value - 1);
}

std::optional<SystemLanguage> ParseLanguageOption(std::string_view text) {
    std::string bare = BareLocaleName(text);
    if (bare.empty()) return std::nullopt;
    std::string lower = Lower(bare);
    if (lower == "c" || lower == "posix") return std::nullopt;  // a language was asked for, not a locale
    SystemLanguage language = ClassifyLanguageTag(lower);
    if (language == SystemLanguage::Other) return std::nullopt;
    return language;
}

const char* LanguageCode(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English: return "en";
        case SystemLanguage::Chinese: return "zh";
        case SystemLanguage::Other: return "other";
    }
    return "other";
}

}  // namespace eng
