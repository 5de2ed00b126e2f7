#pragma once
// Content files name enumeration values ("Filled", "MiddleCenter"); their index works too.
#include <array>
#include <string>
#include <string_view>

#include "engine/content/Reflect.h"

namespace eng::detail {

template <class E, size_t N>
bool ReadEnum(const Json& j, E& v, const std::array<std::string_view, N>& names, std::string& e) {
    if (j.is_number_integer()) {
        int i = j.get<int>();
        if (i < 0 || i >= static_cast<int>(N)) {
            e = "value " + std::to_string(i) + " is out of range 0.." + std::to_string(N - 1);
            return false;
        }
        v = static_cast<E>(i);
        return true;
    }
    if (!j.is_string()) {
        e = "expected a name, found " + codec::TypeOfJson(j);
        return false;
    }
    std::string s = j.get<std::string>();
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) {
            v = static_cast<E>(i);
            return true;
        }
    e = "unknown value '" + s + "' (one of:";
    for (auto n : names) e += " " + std::string(n);
    e += ")";
    return false;
}

template <class E, size_t N>
Json WriteEnum(E v, const std::array<std::string_view, N>& names) {
    auto i = static_cast<size_t>(v);
    return i < N ? Json(std::string(names[i])) : Json(static_cast<int>(i));
}

}  // namespace eng::detail

// Declares the codec of an enumeration whose values are 0..N-1 in the order of `names`.
#define ENG_UI_ENUM_FIELD(E, ...)                                                              \
    template <>                                                                                \
    struct FieldCodec<E> {                                                                     \
        static constexpr auto kNames = std::to_array<std::string_view>({__VA_ARGS__});        \
        static bool Read(const Json& j, E& v, ReadContext&, std::string& e) {                  \
            return detail::ReadEnum(j, v, kNames, e);                                          \
        }                                                                                      \
        static Json Write(const E& v, WriteContext&) { return detail::WriteEnum(v, kNames); }  \
    }
