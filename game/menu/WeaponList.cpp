/*
 * Turns a JSON weapon list into WeaponInfo records, all or nothing. LoadWeaponList reads the file
 * and passes it to ParseWeaponList, which checks each entry in order through ReadText and ReadStat
 * and stops at the first problem. The helpers put the reason in a shared text, which the parser
 * prefixes with the entry's position and the loader logs.
 */
#include "game/menu/WeaponList.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace {
// An absent optional field counts as success and leaves out as it was. A field that is present
// must be non-empty text even when it is optional.
bool ReadText(const eng::Json& e, const char* field, bool required, std::string& out, std::string& why) {
    if (!e.contains(field)) {
        if (required) why = std::string(field) + ": missing";
        return !required;
    }
    if (!e[field].is_string() || e[field].get<std::string>().empty()) {
        why = std::string(field) + ": expected non-empty text";
        return false;
    }
    out = e[field].get<std::string>();
    return true;
}

bool ReadStat(const eng::Json& e, const char* field, float& out, std::string& why) {
    if (!e.contains(field) || !e[field].is_number()) {
        why = std::string(field) + ": expected a number from 0 to 1";
        return false;
    }
    double v = e[field].get<double>();
    // Both ends are allowed, and the test is made on the double before it is narrowed to float.
    if (v < 0.0 || v > 1.0) {
        why = std::string(field) + ": " + std::to_string(v) + " is outside 0..1";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}
}  // namespace

bool ParseWeaponList(const eng::Json& root, std::vector<WeaponInfo>& out, std::string& error) {
    out.clear();
    if (!root.is_object() || !root.contains("weapons") || !root["weapons"].is_array()) {
        error = "expected an object with a \"weapons\" list";
        return false;
    }
    const eng::Json& list = root["weapons"];
    if (list.empty()) {
        error = "weapons: the list is empty";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const eng::Json& e = list[i];
        std::string why;
        WeaponInfo w;
        bool ok = e.is_object();
        if (!ok) why = "expected an object";
        // The && chain stops at the first failing field, so why describes that field and is not
        // overwritten by later ones.
        ok = ok && ReadText(e, "key", true, w.key, why) && ReadText(e, "name", true, w.name, why) &&
             ReadText(e, "nameCh", true, w.nameCh, why) && ReadText(e, "sprite", false, w.sprite, why);
        if (ok) {
            // The value is compared as long long before the cast: 3000000000 would not fit a
            // 32-bit int, while the limit of 1000000000 does. A fraction such as 9.5 fails the
            // integer test.
            if (!e.contains("price") || !e["price"].is_number_integer() || e["price"].get<long long>() < 0 ||
                e["price"].get<long long>() > 1000000000) {
                why = "price: expected a whole number of coins, 0 or more";
                ok = false;
            } else {
                w.price = static_cast<int>(e["price"].get<long long>());
            }
        }
        ok = ok && ReadStat(e, "Damage", w.Damage, why) && ReadStat(e, "Accuracy", w.Accuracy, why) &&
             ReadStat(e, "FireRate", w.FireRate, why) && ReadStat(e, "Portablity", w.Portablity, why) &&
             ReadStat(e, "Bullets", w.Bullets, why);
        // The id may be left out, but when given it must match the zero-based position, so the
        // third entry can only carry 2.
        if (ok && e.contains("id") && (!e["id"].is_number_integer() || e["id"].get<long long>() != static_cast<long long>(i))) {
            why = "id: must equal the entry's position " + std::to_string(i);
            ok = false;
        }
        if (!ok) {
            error = "weapons[" + std::to_string(i) + "]." + why;
            // Entries already accepted are dropped too, so a failed parse never hands back part of
            // a list.
            out.clear();
            return false;
        }
        out.push_back(std::move(w));
    }
    return true;
}

std::vector<WeaponInfo> LoadWeaponList(const std::string& relativePath) {
    std::vector<WeaponInfo> list;
    auto json = eng::Resources::LoadJson(relativePath);
    if (!json) {
        eng::Log::Line(relativePath + ": the weapon list cannot be read");
        return list;
    }
    std::string error;
    // A failed parse has already cleared the list, so the caller gets either every weapon or an
    // empty list, with the reason in the log.
    if (!ParseWeaponList(*json, list, error)) eng::Log::Line(relativePath + ": " + error);
    return list;
}
