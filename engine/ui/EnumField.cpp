/*
 * Converts between an enumeration's index and its JSON form, for the codecs that the header's
 * macros declare; a failed read fills `e` and leaves `index` untouched.
 */
#include "engine/ui/EnumField.h"

#include "engine/content/FieldCodecs.h"

namespace eng::detail {

bool ReadEnumIndex(const Json& j, int& index, std::span<const std::string_view> names, std::string& e) {
    const int n = static_cast<int>(names.size());
    if (j.is_number_integer()) {
        // Read wide so that the range check comes before the narrowing to int.
        long long i = j.get<long long>();
        if (i < 0 || i >= n) {
            e = "value " + std::to_string(i) + " is out of range 0.." + std::to_string(n - 1);
            return false;
        }
        index = static_cast<int>(i);
        return true;
    }
    if (!j.is_string()) {
        e = "expected a name, found " + codec::TypeOfJson(j);
        return false;
    }
    std::string s = j.get<std::string>();
    for (int i = 0; i < n; ++i)
        if (names[i] == s) {
            index = i;
            return true;
        }
    // Lists the accepted names, as in: unknown value 'Foo' (one of: Simple Filled Sliced).
    e = "unknown value '" + s + "' (one of:";
    for (auto name : names) e += " " + std::string(name);
    e += ")";
    return false;
}

Json WriteEnumIndex(int index, std::span<const std::string_view> names) {
    return index >= 0 && index < static_cast<int>(names.size()) ? Json(std::string(names[index])) : Json(index);
}

}  // namespace eng::detail
