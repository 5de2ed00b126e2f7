/*
 * Moves field values between JSON, a build plan and live components. FieldCodec reads and writes
 * JSON directly. FieldPlan builds on it: Decode takes a value from JSON or Capture takes it from a
 * live component, Apply copies it onto a new component, and Resolve finishes references. Plain
 * values are done after Apply, while handles wait for Resolve, because the object they name may
 * not exist until the whole tree is built.
 */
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
// Callers pass the address of a struct's first float and a count, so x and the members read after
// it must lie next to each other as floats, in the order the JSON list uses.
bool ReadFloats(const Json& j, float* out, int n, std::string& error);
Json WriteFloats(const float* v, int n);
bool ReadColor(const Json& j, Color& out, std::string& error);
Json WriteColor(const Color& c);
std::string TypeOfJson(const Json& j);
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& v, std::string& e) {
        if (!j.is_boolean()) { e = "expected true or false, found " + codec::TypeOfJson(j); return false; }
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& v, std::string& e) {
        if (!j.is_number()) { e = "expected a number, found " + codec::TypeOfJson(j); return false; }
        if constexpr (std::is_integral_v<T>) {
            // The JSON library keeps 3.0 as a floating-point number, so an integer field accepts 3
            // and refuses 3.0; a floating-point field takes both.
            if (!j.is_number_integer()) { e = "expected a whole number"; return false; }
            v = static_cast<T>(j.get<long long>());
        } else {
            v = static_cast<T>(j.get<double>());
        }
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

// Content holds the enumerator's number, not its name, so renumbering an enumeration changes the
// meaning of files already written.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const Json& j, T& v, std::string& e) {
        if (!j.is_number_integer()) { e = "expected a whole number for an enumeration"; return false; }
        v = static_cast<T>(j.get<int>());
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& v, std::string& e) {
        if (!j.is_string()) { e = "expected text, found " + codec::TypeOfJson(j); return false; }
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static bool Read(const Json& j, Vector2& v, std::string& e) { return codec::ReadFloats(j, &v.x, 2, e); }
    static Json Write(const Vector2& v, WriteContext&) { return codec::WriteFloats(&v.x, 2); }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const Json& j, Vector3& v, std::string& e) { return codec::ReadFloats(j, &v.x, 3, e); }
    static Json Write(const Vector3& v, WriteContext&) { return codec::WriteFloats(&v.x, 3); }
};
template <>
struct FieldCodec<Vector4> {
    static bool Read(const Json& j, Vector4& v, std::string& e) { return codec::ReadFloats(j, &v.x, 4, e); }
    static Json Write(const Vector4& v, WriteContext&) { return codec::WriteFloats(&v.x, 4); }
};
template <>
struct FieldCodec<Rect> {
    static bool Read(const Json& j, Rect& v, std::string& e) { return codec::ReadFloats(j, &v.x, 4, e); }
    static Json Write(const Rect& v, WriteContext&) { return codec::WriteFloats(&v.x, 4); }
};
// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const Json& j, Quaternion& v, std::string& e) {
        // Read into a temporary, so a bad list leaves the rotation as it was.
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
    static bool Read(const Json& j, Color& v, std::string& e) { return codec::ReadColor(j, v, e); }
    static Json Write(const Color& v, WriteContext&) { return codec::WriteColor(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, std::string& e) {
        if (!j.is_array()) { e = "expected a list, found " + codec::TypeOfJson(j); return false; }
        v.clear();
        // Items are written in place by index, so the list is sized first. A failing item stops
        // the read with the earlier items already filled in, so the list is only complete when
        // this returns true.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!FieldCodec<T>::Read(j[i], v[i], inner)) {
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
// The component a reference names on `go` (by exact type and rank, or by type name).
Component* FindReferencedComponent(GameObject* go, const ObjectRef& ref);
}  // namespace codec

// Has no Read: text alone cannot give a live handle, so references from content go through
// FieldPlan<Handle<T>>, which keeps the path until the objects exist.
template <class T>
struct FieldCodec<Handle<T>> {
    static Json Write(const Handle<T>& v, WriteContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.PathOf(p);
        } else if constexpr (std::is_same_v<T, Object>) {
            // A Handle<Object> may hold either kind. The form written tells them apart on the way
            // back: a bare path means the object, "path:Type" a component of it.
            if (auto* go = dynamic_cast<GameObject*>(p)) return ctx.PathOf(go);
            if (auto* c = dynamic_cast<Component*>(p)) return ctx.PathOf(c->gameObject()) + ":" + TypeNameOf(*c);
            return nullptr;
        } else {
            return ctx.PathOf(p->gameObject()) + ":" + TypeNameOf(*p);
        }
    }
};

// ---- decoded values ------------------------------------------------------------------------

// How a field of type V is kept in a plan (Stored), decoded from content, taken from a
// live component, set on a new one and, for references, resolved at the end of a build.
template <class V, class Enable>
struct FieldPlan {
    using Stored = V;
    // Also picks the template for lists: when the item type has this false, the list uses this
    // general version and FieldCodec's list reader; when true, it uses the list version below.
    static constexpr bool kReferences = false;
    static bool Decode(const Json& j, Stored& out, std::string& e) { return FieldCodec<V>::Read(j, out, e); }
    static Stored Capture(const V& v, CaptureContext&) { return v; }
    static void Apply(const Stored& s, V& target) { target = s; }
    static void Resolve(const Stored&, V&, BuildContext&) {}
};

template <class T>
struct FieldPlan<Handle<T>> {
    using Stored = HandleValue<T>;
    static constexpr bool kReferences = true;
    static bool Decode(const Json& j, Stored& out, std::string& e) {
        // Null succeeds without setting resolves, so Apply leaves an empty handle and Resolve
        // skips it.
        if (j.is_null()) return true;
        if (!j.is_string()) { e = "expected a reference path or null, found " + codec::TypeOfJson(j); return false; }
        // Only splits the text. Whether the path leads anywhere is found in Resolve, at each
        // build, since a plan is decoded before its objects exist.
        codec::SplitReference(j.get<std::string>(), out.ref.path, out.ref.typeName);
        out.resolves = true;
        return true;
    }
    // Turns a live handle into a node number when its target is in the copied tree, so each copy
    // points at its own objects; for a target elsewhere the handle itself is kept.
    static Stored Capture(const Handle<T>& h, CaptureContext& ctx) {
        Stored s;
        T* p = h.get();
        if (!p) return s;
        GameObject* go = nullptr;
        Component* c = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            go = p;
        } else if constexpr (std::is_same_v<T, Object>) {
            go = dynamic_cast<GameObject*>(p);
            if (!go && (c = dynamic_cast<Component*>(p))) go = c->gameObject();
        } else {
            c = p;
            go = c->gameObject();
        }
        // Also -1 for a target that is neither a game object nor a component, which is then kept
        // like an outside one.
        s.ref.node = go ? ctx.NodeOf(go) : -1;
        if (s.ref.node < 0) {
            s.fixed = h;  // outside the copy: keeps pointing at the original's target
            return s;
        }
        s.resolves = true;
        if (c) {
            s.ref.exactType = &typeid(*c);
            // An object can hold several components of one type, so the type alone is not enough.
            // For components A, B, A and a handle to the last, the loop passes one A before
            // stopping and raises rank by 1, which selects the second A.
            for (const auto& other : go->components()) {
                if (other.get() == c) break;
                if (typeid(*other) == typeid(*c)) ++s.ref.rank;
            }
        }
        return s;
    }
    // A handle still to be resolved has nothing in fixed, so it stays empty until Resolve runs.
    static void Apply(const Stored& s, Handle<T>& target) { target = s.fixed; }
    static void Resolve(const Stored& s, Handle<T>& target, BuildContext& ctx) {
        if (!s.resolves) return;
        std::string error;
        GameObject* go = ctx.Resolve(s.ref, error);
        if (!go) {
            ctx.ReportError(error);
            return;
        }
        // Captured components carry exactType and content may carry a type name. With neither, the
        // path stands for the object itself, or for its T component when the handle wants one.
        const bool byType = !s.ref.typeName.empty() || s.ref.exactType;
        if constexpr (std::is_same_v<T, GameObject>) {
            target = go;
        } else if constexpr (std::is_same_v<T, Object>) {
            target = byType ? static_cast<Object*>(codec::FindReferencedComponent(go, s.ref)) : static_cast<Object*>(go);
        } else {
            // The cast also turns a component of the named type that is not a T into null, which
            // is reported just like a missing one.
            T* c = byType ? dynamic_cast<T*>(codec::FindReferencedComponent(go, s.ref)) : go->GetComponent<T>();
            target = c;
            if (!c) ctx.ReportError("'" + s.ref.Text() + "' has no " + TypeName<T>());
        }
    }
};

// A list of values that hold references (handles, or records with handles in them).
template <class T>
struct FieldPlan<std::vector<T>, std::enable_if_t<FieldPlan<T>::kReferences>> {
    using Item = FieldPlan<T>;
    using Stored = std::vector<typename Item::Stored>;
    static constexpr bool kReferences = true;
    static bool Decode(const Json& j, Stored& out, std::string& e) {
        if (!j.is_array()) { e = "expected a list, found " + codec::TypeOfJson(j); return false; }
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!Item::Decode(j[i], out[i], inner)) {
                e = "item " + std::to_string(i) + ": " + inner;
                return false;
            }
        }
        return true;
    }
    static Stored Capture(const std::vector<T>& v, CaptureContext& ctx) {
        Stored out;
        out.reserve(v.size());
        for (const auto& x : v) out.push_back(Item::Capture(x, ctx));
        return out;
    }
    static void Apply(const Stored& s, std::vector<T>& target) {
        // Resolve pairs items by index, so the list takes the stored size here.
        target.assign(s.size(), T{});
        for (size_t i = 0; i < s.size(); ++i) Item::Apply(s[i], target[i]);
    }
    static void Resolve(const Stored& s, std::vector<T>& target, BuildContext& ctx) {
        // The list may have been set again since; resolve what is still there.
        for (size_t i = 0; i < s.size() && i < target.size(); ++i) Item::Resolve(s[i], target[i], ctx);
    }
};

}  // namespace eng
