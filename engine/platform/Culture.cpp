#include "engine/platform/Culture.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kFallbackCulture = "en_US";

// Formatters for one culture. They all run in GMT: DateTime already holds local
// fields, so formatting and parsing must not apply any zone on top.
struct Formatters {
    std::string name;
    std::unique_ptr<icu::DateFormat> general;      // plain-space pattern; writes and reads
    std::unique_ptr<icu::DateFormat> generalFull;  // same with a full year; reads only
    std::unique_ptr<icu::DateFormat> shortDate;
};

struct CultureState {
    std::mutex mutex;
    std::unique_ptr<Formatters> formatters;
    // Formatters of the cultures a stored date may have been written in, built on first use.
    std::vector<std::unique_ptr<Formatters>> stored;
};

CultureState& State() {
    static CultureState s;
    return s;
}

bool IsSpaceLike(UChar32 c) { return c == 0x00A0 || c == 0x202F || c == 0x2007 || u_isUWhiteSpace(c); }

// CLDR puts U+202F before AM/PM; many fonts have no glyph for it and people type an
// ordinary space, so our own pattern uses ordinary spaces.
icu::UnicodeString PlainSpaces(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        UChar c = pattern.charAt(i);
        out.append(IsSpaceLike(c) ? UChar(0x20) : c);
    }
    return out;
}

// "yy" -> "y" outside quoted literals, so a four-digit year reads back too.
icu::UnicodeString FullYear(const icu::UnicodeString& pattern) {
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        UChar c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u'y') {
            int32_t run = 0;
            while (i + run < pattern.length() && pattern.charAt(i + run) == u'y') ++run;
            for (int32_t k = run == 2 ? 1 : run; k > 0; --k) out.append(u'y');
            i += run;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

// Whitespace of any kind becomes single ASCII spaces; ends trimmed.
icu::UnicodeString NormalizeSpaces(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    bool pendingSpace = false;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (IsSpaceLike(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) out.append(UChar(0x20));
        pendingSpace = false;
        out.append(c);
    }
    return out;
}

std::unique_ptr<icu::DateFormat> MakeStrict(icu::DateFormat* format) {
    std::unique_ptr<icu::DateFormat> f(format);
    if (!f) return nullptr;
    f->setTimeZone(*icu::TimeZone::getGMT());
    f->setLenient(false);
    return f;
}

std::unique_ptr<icu::DateFormat> WithPattern(const icu::DateFormat& base, const icu::UnicodeString& pattern) {
    std::unique_ptr<icu::DateFormat> copy(base.clone());
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(copy.get());
    if (!simple) return copy;
    simple->applyPattern(pattern);
    return copy;
}

std::unique_ptr<Formatters> BuildFormatters(const icu::Locale& locale) {
    auto f = std::make_unique<Formatters>();
    f->name = locale.getName();
    auto general = MakeStrict(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort,
                                                                      icu::DateFormat::kMedium, locale));
    f->shortDate = MakeStrict(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    if (!general || !f->shortDate) return nullptr;
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(general.get())) simple->toPattern(pattern);
    if (pattern.isEmpty()) {
        f->general = std::move(general);
    } else {
        f->general = WithPattern(*general, PlainSpaces(pattern));
        f->generalFull = WithPattern(*general, FullYear(PlainSpaces(pattern)));
    }
    return f;
}

// Turns "zh_CN.UTF-8", "zh-Hans-CN" or "en_US@calendar=..." into an ICU locale.
// Only locales whose language ICU has data for count as known.
std::optional<icu::Locale> ResolveLocale(std::string_view name) {
    std::string bare = BareLocaleName(name);
    if (bare.empty() || bare.size() > 64) return std::nullopt;
    for (char c : bare)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return std::nullopt;
    icu::Locale locale = icu::Locale::createCanonical(bare.c_str());
    if (locale.isBogus() || *locale.getLanguage() == '\0') return std::nullopt;
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        if (std::string_view(available[i].getLanguage()) == locale.getLanguage()) return locale;
    return std::nullopt;
}

// Caller holds the state mutex.
Formatters& Active() {
    auto& s = State();
    if (!s.formatters) {
        std::string name = Culture::FromEnvironment(ProcessEnvironment());
        auto locale = ResolveLocale(name);
        s.formatters = BuildFormatters(locale ? *locale : icu::Locale(kFallbackCulture));
        if (!s.formatters) s.formatters = BuildFormatters(icu::Locale(kFallbackCulture));
    }
    return *s.formatters;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

double ToUDate(const DateTime& time) { return static_cast<double>(time.FieldSeconds()) * 1000.0; }

std::string Format(const icu::DateFormat* format, const DateTime& time) {
    if (!format || !time.Valid()) return {};
    icu::UnicodeString out;
    format->format(ToUDate(time), out);
    return ToUtf8(out);
}

std::optional<DateTime> ParseWhole(const icu::DateFormat* format, const icu::UnicodeString& text) {
    if (!format) return std::nullopt;
    icu::ParsePosition pos(0);
    UDate date = format->parse(text, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != text.length()) return std::nullopt;
    if (!std::isfinite(date)) return std::nullopt;
    DateTime parsed = DateTime::FromFieldSeconds(static_cast<int64_t>(std::floor(date / 1000.0)));
    if (!parsed.Valid()) return std::nullopt;
    return parsed;
}

// The general text with a two-digit year, or with the full one.
std::optional<DateTime> ParseGeneralWith(const Formatters& f, const icu::UnicodeString& text) {
    if (auto parsed = ParseWhole(f.general.get(), text)) return parsed;
    return ParseWhole(f.generalFull.get(), text);
}

std::optional<DateTime> ParseShortDateWith(const Formatters& f, const icu::UnicodeString& text) {
    auto parsed = ParseWhole(f.shortDate.get(), text);
    if (parsed) return parsed->Date();
    return std::nullopt;
}

}  // namespace

bool Culture::SetCurrent(std::string_view name) {
    auto locale = ResolveLocale(name);
    std::unique_ptr<Formatters> built = locale ? BuildFormatters(*locale) : nullptr;
    if (!built) {
        Log::Line("Culture: unknown culture '" + std::string(name) + "', keeping " + Current());
        return false;
    }
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.formatters = std::move(built);
    return true;
}

std::string Culture::Current() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Active().name;
}

std::string Culture::FromEnvironment(const EnvReader& env) {
    std::optional<std::string> value = FirstSetVariable(env, {"LC_ALL", "LC_TIME", "LANG"});
    if (!value) return kFallbackCulture;
    std::string bare = BareLocaleName(*value);
    if (bare.empty() || bare == "C" || bare == "POSIX") return kFallbackCulture;
    auto locale = ResolveLocale(bare);
    return locale ? locale->getName() : kFallbackCulture;
}

void Culture::ResetToEnvironment() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.formatters.reset();
}

std::string Culture::FormatGeneral(const DateTime& time) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Format(Active().general.get(), time);
}

std::string Culture::FormatShortDate(const DateTime& time) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return Format(Active().shortDate.get(), time);
}

namespace {
std::optional<icu::UnicodeString> Normalized(std::string_view text) {
    if (text.size() > 256) return std::nullopt;  // no date is that long
    icu::UnicodeString normalized = NormalizeSpaces(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))));
    if (normalized.isEmpty()) return std::nullopt;
    return normalized;
}
}  // namespace

std::optional<DateTime> Culture::ParseGeneral(std::string_view text) {
    auto normalized = Normalized(text);
    if (!normalized) return std::nullopt;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return ParseGeneralWith(Active(), *normalized);
}

std::optional<DateTime> Culture::ParseShortDate(std::string_view text) {
    auto normalized = Normalized(text);
    if (!normalized) return std::nullopt;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return ParseShortDateWith(Active(), *normalized);
}

namespace {
// A stored date is the game's own stamp, so it lies between 2000 and now (a day of
// slack for a zone change). Before 2000 is always a misreading; later than that may
// also be a device clock set back, which the callers handle.
bool Plausible(const DateTime& date, const DateTime& now) {
    return date.year >= 2000 && date.FieldSeconds() <= now.FieldSeconds() + 24 * 60 * 60;
}

// Caller holds the state mutex.
const std::vector<std::unique_ptr<Formatters>>& StoredCultures() {
    auto& s = State();
    if (s.stored.empty())
        for (const char* name : Culture::kStoredCultures)
            if (auto built = BuildFormatters(icu::Locale(name))) s.stored.push_back(std::move(built));
    return s.stored;
}

using ParseWith = std::optional<DateTime> (*)(const Formatters&, const icu::UnicodeString&);

// The current culture's reading when it is plausible, else the first plausible reading
// of another stored culture, else the current culture's reading unless it is before 2000.
std::optional<DateTime> ReadStored(std::string_view text, const DateTime& now, ParseWith parse) {
    auto normalized = Normalized(text);
    if (!normalized) return std::nullopt;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const Formatters& current = Active();
    auto own = parse(current, *normalized);
    if (own && Plausible(*own, now)) return own;
    for (const auto& other : StoredCultures()) {
        if (other->name == current.name) continue;
        if (auto parsed = parse(*other, *normalized); parsed && Plausible(*parsed, now)) return parsed;
    }
    if (own && own->year >= 2000) return own;
    return std::nullopt;
}

}  // namespace

std::optional<DateTime> Culture::ReadStoredGeneral(std::string_view text, const DateTime& now) {
    return ReadStored(text, now, ParseGeneralWith);
}

std::optional<DateTime> Culture::ReadStoredShortDate(std::string_view text, const DateTime& now) {
    return ReadStored(text, now, ParseShortDateWith);
}

}  // namespace eng
