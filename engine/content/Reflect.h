#pragma once
// Field reflection: each component type lists its fields once, and the content loader,
// the cloner and the scenario runner read and write them by name.
//
//   class Rigidbody : public Component {
//   public:
//       float mass = 1;
//       static void Reflect(TypeBuilder<Rigidbody>& t) {
//           t.Field("mass", &Rigidbody::mass);
//       }
//   };
//   Types::Register<Rigidbody>();   // once, from the library's type list
//
// A field of a type with a FieldCodec (numbers, bools, text, vectors, colours, enums,
// vectors of those, handles to objects and components) needs nothing more. Other types
// (clips, sprites) specialise FieldCodec<T> next to their own definition.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

using Json = nlohmann::json;

// ---- reading and writing contexts ---------------------------------------------------------

// While a prefab or scene is built, references are resolved after every object exists.
class ReadContext {
public:
    // Resolves a reference path (see Content.h) to an object; null and an error when broken.
    virtual GameObject* ResolvePath(const std::string& path, std::string& error) = 0;
    // Runs fn once every object of the file exists (for references).
    virtual void Defer(std::function<void()> fn) = 0;
    // Reports a problem found late (in a deferred step) for the field being read.
    virtual void ReportError(const std::string& message) = 0;
    virtual ~ReadContext() = default;
};

class WriteContext {
public:
    // The path of an object inside what is being written, or a token for an outside object.
    virtual std::string PathOf(const GameObject* object) = 0;
    virtual ~WriteContext() = default;
};

// ---- codecs --------------------------------------------------------------------------------

// Read returns false with a message in `error` when the value does not fit.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the field type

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

// ---- type information ------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    std::function<bool(Component*, const Json&, ReadContext&, std::string&)> read;
    std::function<Json(const Component*, WriteContext&)> write;
    // For reference fields: the object(s) referred to (the scenario runner taps them).
    std::function<std::vector<Object*>(const Component*)> references;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject*)> add;  // adds a new instance to the object
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

namespace detail {
template <class V>
std::vector<Object*> ReferencesOf(const V&) { return {}; }
template <class T>
std::vector<Object*> ReferencesOf(const Handle<T>& h) {
    if (T* p = h.get()) return {static_cast<Object*>(p)};
    return {};
}
template <class T>
std::vector<Object*> ReferencesOf(const std::vector<Handle<T>>& v) {
    std::vector<Object*> out;
    for (const auto& h : v) out.push_back(h.get() ? static_cast<Object*>(h.get()) : nullptr);
    return out;
}
}  // namespace detail

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component* c, const Json& j, ReadContext& ctx, std::string& e) {
            return FieldCodec<V>::Read(j, static_cast<C*>(c)->*member, ctx, e);
        };
        f.write = [member](const Component* c, WriteContext& ctx) {
            return FieldCodec<V>::Write(static_cast<const C*>(c)->*member, ctx);
        };
        f.references = [member](const Component* c) { return detail::ReferencesOf(static_cast<const C*>(c)->*member); };
        Replace(std::move(f));
        return *this;
    }

    // A field behind accessors (for values that must trigger work when set).
    template <class V>
    TypeBuilder& Property(std::string name, std::function<V(const C&)> get, std::function<void(C&, const V&)> set) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [set](Component* c, const Json& j, ReadContext& ctx, std::string& e) {
            V v{};
            if (!FieldCodec<V>::Read(j, v, ctx, e)) return false;
            set(*static_cast<C*>(c), v);
            return true;
        };
        f.write = [get](const Component* c, WriteContext& ctx) { return FieldCodec<V>::Write(get(*static_cast<const C*>(c)), ctx); };
        f.references = [](const Component*) { return std::vector<Object*>{}; };
        Replace(std::move(f));
        return *this;
    }

    // Takes the fields of a reflected base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        TypeInfo baseInfo;
        TypeBuilder<B> b(baseInfo);
        B::Reflect(b);
        for (auto& f : baseInfo.fields) Replace(std::move(f));
        return *this;
    }

private:
    void Replace(FieldInfo f) {
        for (auto& existing : info_.fields)
            if (existing.name == f.name) { existing = std::move(f); return; }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

// The registry of component types known to the content loader.
class Types {
public:
    template <class C>
    static const TypeInfo& Register(std::string name = TypeName<C>()) {
        static_assert(std::is_base_of_v<Component, C>);
        TypeInfo info;
        info.name = name;
        info.type = typeid(C);
        info.add = [](GameObject* go) -> Component* { return go->AddComponent<C>(); };
        TypeBuilder<C> b(info);
        if constexpr (requires { C::Reflect(b); }) C::Reflect(b);
        return Add(std::move(info));
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }

private:
    static const TypeInfo& Add(TypeInfo info);
};

}  // namespace eng
