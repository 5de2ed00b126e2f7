#pragma once
// Content files name enumeration values ("Filled", "MiddleCenter"); their index works too.
//
//   ENG_UI_ENUM_FIELD(ImageType, "Simple", "Filled", "Sliced");   // in the header, in namespace eng
//   ENG_UI_ENUM_FIELD_CODEC(ImageType)                            // in one .cpp, in namespace eng
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/content/Reflect.h"

namespace eng::detail {
// Reads a value by name or by index into 0..names.size()-1.
bool ReadEnumIndex(const Json& j, int& index, std::span<const std::string_view> names, std::string& e);
// The value's name (its index when it has none).
Json WriteEnumIndex(int index, std::span<const std::string_view> names);
}  // namespace eng::detail

// Declares the codec of an enumeration whose values are 0..N-1 in the order of `names`.
#define ENG_UI_ENUM_FIELD(E, ...)                                                        \
    template <>                                                                          \
    struct FieldCodec<E> {                                                               \
        static constexpr auto kNames = std::to_array<std::string_view>({__VA_ARGS__});  \
        static bool Read(const Json& j, E& v, std::string& e) {            \
            int i = 0;                                                                   \
            if (!detail::ReadEnumIndex(j, i, kNames, e)) return false;                   \
            v = static_cast<E>(i);                                                       \
            return true;                                                                 \
        }                                                                                \
        static Json Write(const E& v, WriteContext&);                                    \
    }

// Defines what ENG_UI_ENUM_FIELD declared (a value is written by building JSON, so this
// lives in a .cpp that includes FieldCodecs.h).
#define ENG_UI_ENUM_FIELD_CODEC(E) \
    Json FieldCodec<E>::Write(const E& v, WriteContext&) { return detail::WriteEnumIndex(static_cast<int>(v), kNames); }
