#pragma once
// The codecs of the common field types, and the JSON library they read and write with.
// Included by the .cpp files that define a type's Reflect (and so build its fields) and
// by code that reads or writes field values; headers include Reflect.h only.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Reflect.h"

namespace eng {

namespace codec {
bool ReadFloats(const Json& j, float* out, int n, std::string& error);
Json WriteFloats(const float* v, int n);
bool ReadColor(const Json& j, Color& out, std::string& error);
Json WriteColor(const Color& c);
std::string TypeOfJson(const Json& j);
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, ReadContext&, std::string& e) {
        if (!j.is_boolean()) { e = "expected true or false, found " + codec::TypeOfJson(j); return false; }
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, ReadContext&, std::string& e) {
        if (!j.is_number()) { e = "expected a number, found " + codec::TypeOfJson(j); return false; }
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) { e = "expected a whole number"; return false; }
            v = static_cast<T>(j.get<long long>());
        } else {
            v = static_cast<T>(j.get<double>());
        }
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& v, ReadContext&, std::string& e) {
        if (!j.is_number_integer()) { e = "expected a whole number for an enumeration"; return false; }
        v = static_cast<T>(j.get<int>());
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, ReadContext&, std::string& e) {
        if (!j.is_string()) { e = "expected text, found " + codec::TypeOfJson(j); return false; }
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& v, ReadContext&, std::string& e) { return codec::ReadFloats(j, &v.x, 2, e); }
    static Json Write(const Vector2& v, WriteContext&) { return codec::WriteFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& v, ReadContext&, std::string& e) { return codec::ReadFloats(j, &v.x, 3, e); }
    static Json Write(const Vector3& v, WriteContext&) { return codec::WriteFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Vector4> {
    static bool Read(const Json& j, Vector4& v, ReadContext&, std::string& e) { return codec::ReadFloats(j, &v.x, 4, e); }
    static Json Write(const Vector4& v, WriteContext&) { return codec::WriteFloats(&v.x, 4); }
};
template <>
struct FieldCodec<Rect> {
    static bool Read(const Json& j, Rect& v, ReadContext&, std::string& e) { return codec::ReadFloats(j, &v.x, 4, e); }
    static Json Write(const Rect& v, WriteContext&) { return codec::WriteFloats(&v.x, 4); }
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, ReadContext&, std::string& e) {
        Vector3 eu;
        if (!codec::ReadFloats(j, &eu.x, 3, e)) return false;
        v = Quaternion::Euler(eu);
        return true;
    }
    static Json Write(const Quaternion& v, WriteContext&) {
        Vector3 eu = v.eulerAngles();
        return codec::WriteFloats(&eu.x, 3);
    }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& v, ReadContext&, std::string& e) { return codec::ReadColor(j, v, e); }
    static Json Write(const Color& v, WriteContext&) { return codec::WriteColor(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, ReadContext& ctx, std::string& e) {
        if (!j.is_array()) { e = "expected a list, found " + codec::TypeOfJson(j); return false; }
        // Elements are read into place: references resolve later into these slots.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!FieldCodec<T>::Read(j[i], v[i], ctx, inner)) {
                e = "item " + std::to_string(i) + ": " + inner;
                return false;
            }
        }
        return true;
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json out = Json::array();
        for (const auto& x : v) out.push_back(FieldCodec<T>::Write(x, ctx));
        return out;
    }
};

// References: "path" to an object (its T component, or the object itself for
// Handle<GameObject>); "path:Type" picks a component by type name; null for none.
namespace codec {
bool SplitReference(const std::string& text, std::string& path, std::string& typeName);
Component* FindComponentByTypeName(GameObject* go, const std::string& typeName);
}  // namespace codec

template <class T>
struct FieldCodec<Handle<T>> {
    static bool Read(const Json& j, Handle<T>& v, ReadContext& ctx, std::string& e) {
        v = nullptr;
        if (j.is_null()) return true;
        if (!j.is_string()) { e = "expected a reference path or null, found " + codec::TypeOfJson(j); return false; }
        std::string text = j.get<std::string>();
        Handle<T>* slot = &v;
        // Resolved once all objects exist; the slot lives in the component being built.
        ctx.Defer([slot, text, &ctx]() {
            std::string path, typeName, err;
            codec::SplitReference(text, path, typeName);
            GameObject* go = ctx.ResolvePath(path, err);
            if (!go) {
                ctx.ReportError(err);
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else if constexpr (std::is_same_v<T, Object>) {
                *slot = typeName.empty() ? static_cast<Object*>(go) : codec::FindComponentByTypeName(go, typeName);
            } else {
                T* c = nullptr;
                if (!typeName.empty())
                    c = dynamic_cast<T*>(codec::FindComponentByTypeName(go, typeName));
                else
                    c = go->GetComponent<T>();
                *slot = c;
                if (!c) ctx.ReportError("'" + text + "' has no " + TypeName<T>());
            }
        });
        return true;
    }
    static Json Write(const Handle<T>& v, WriteContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.PathOf(p);
        } else if constexpr (std::is_same_v<T, Object>) {
            if (auto* go = dynamic_cast<GameObject*>(p)) return ctx.PathOf(go);
            if (auto* c = dynamic_cast<Component*>(p)) return ctx.PathOf(c->gameObject()) + ":" + TypeNameOf(*c);
            return nullptr;
        } else {
            return ctx.PathOf(p->gameObject()) + ":" + TypeNameOf(*p);
        }
    }
};

}  // namespace eng
