/*
 * Turns the host's advert JSON into an OvlNaviteAdData. FromJson parses the text within the given
 * limits, then hands the known keys to Take, which checks the JSON type before copying. The record
 * is built in a local, so the first refused value drops all of it and the caller gets nothing but
 * the error.
 */
#include "game/bridge/OvlNaviteAdData.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {
// Reads one key into a field when present; false (with the key named) on a type mismatch.
template <class T>
bool Take(const Json& j, const char* key, T& out, std::string& error) {
    // Null counts as absent and keeps the default. The contains test must come first, because
    // reading a missing key of a const Json with [] is undefined.
    if (!j.contains(key) || j[key].is_null()) return true;
    const Json& v = j[key];
    bool ok;
    // The type is tested first because get would throw on a mismatch or quietly convert, as from
    // 1.5 to 1; an int field refuses 1.5 and also 2.0.
    if constexpr (std::is_same_v<T, bool>) ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, int>) ok = v.is_number_integer();
    else if constexpr (std::is_same_v<T, std::string>) ok = v.is_string();
    else {
        // An empty array passes; one item that is not a string refuses the whole list.
        ok = v.is_array();
        if (ok)
            for (const auto& item : v) ok = ok && item.is_string();
    }
    if (!ok) {
        error = std::string("field '") + key + "' has the wrong type";
        return false;
    }
    out = v.get<T>();
    return true;
}
}  // namespace

std::optional<OvlNaviteAdData> OvlNaviteAdData::FromJson(const std::string& text, const eng::JsonLimits& limits,
                                                         std::string& error) {
    // Used when the text parses but is not an object, such as [1].
    std::string why = "not an object";
    auto parsed = eng::ParseBoundedJson(text, limits, why);
    if (!parsed || !parsed->is_object()) {
        error = "the advert data is not a JSON object (" + why + ")";
        return std::nullopt;
    }
    const Json& j = *parsed;
    OvlNaviteAdData d;
    if (!Take(j, "code", d.code, error)) return std::nullopt;
    if (j.contains("adList") && !j["adList"].is_null()) {
        if (!j["adList"].is_array()) { error = "field 'adList' has the wrong type"; return std::nullopt; }
        for (const Json& a : j["adList"]) {
            if (!a.is_object()) { error = "an adList item is not an object"; return std::nullopt; }
            OvlNaviteAdItem it;
            // The chain stops at the first failure, so error names that key and later ones are not
            // read.
            bool ok = Take(a, "adId", it.adId, error) && Take(a, "title", it.title, error) &&
                      Take(a, "desc", it.desc, error) && Take(a, "source", it.source, error) &&
                      Take(a, "icon", it.icon, error) && Take(a, "imgUrlList", it.imgUrlList, error) &&
                      Take(a, "videoUrlList", it.videoUrlList, error) && Take(a, "videoRatio", it.videoRatio, error) &&
                      Take(a, "logoUrl", it.logoUrl, error) && Take(a, "clickBtnTxt", it.clickBtnTxt, error) &&
                      Take(a, "creativeType", it.creativeType, error) &&
                      Take(a, "interactionType", it.interactionType, error);
            if (!ok) return std::nullopt;
            d.adList.push_back(std::move(it));
        }
    }
    if (j.contains("config") && j["config"].is_object()) {
        const Json& c = j["config"];
        bool ok = Take(c, "closeBgBtn", d.config.closeBgBtn, error) && Take(c, "isTest", d.config.isTest, error) &&
                  Take(c, "isTextBtn", d.config.isTextBtn, error) &&
                  Take(c, "closeBtnWidth", d.config.closeBtnWidth, error) &&
                  Take(c, "closeBtnHeight", d.config.closeBtnHeight, error) &&
                  Take(c, "closePosX", d.config.closePosX, error) && Take(c, "closePosY", d.config.closePosY, error);
        if (!ok) return std::nullopt;
    }
    if (j.contains("icon") && j["icon"].is_object()) {
        const Json& c = j["icon"];
        // The plain pair are strings and the _num pair integers, so "horizontal": 3 is refused
        // while "horizontal_num": 3 is taken.
        bool ok = Take(c, "type", d.icon.type, error) && Take(c, "horizontal", d.icon.horizontal, error) &&
                  Take(c, "vertical", d.icon.vertical, error) &&
                  Take(c, "horizontal_num", d.icon.horizontal_num, error) &&
                  Take(c, "vertical_num", d.icon.vertical_num, error);
        if (!ok) return std::nullopt;
    }
    return d;
}
