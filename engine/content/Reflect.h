#pragma once
// Field reflection: each component type lists its fields once, and the content loader,
// the cloner and the scenario runner read and write them by name.
//
//   class Rigidbody : public Component {          // Rigidbody.h
//   public:
//       float mass = 1;
//       static void Reflect(TypeBuilder<Rigidbody>& t);
//   };
//   void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {   // Rigidbody.cpp, with FieldCodecs.h
//       t.Field("mass", &Rigidbody::mass);
//   }
//   Types::Register<Rigidbody>();   // once, from the library's type list
//
// A field of a type with a FieldCodec (numbers, bools, text, vectors, colours, enums,
// vectors of those, handles to objects and components) needs nothing more. Other types
// (clips, sprites) specialise FieldCodec<T> next to their own definition.
//
// This header sees JSON only as a forward declaration, so the many headers that include
// it stay light. A type's Reflect is defined in its .cpp, which includes
// "engine/content/FieldCodecs.h" (the codecs and the JSON library) to build the fields.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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

// How a field's type is read from and written to content. Read returns false with a
// message in `error` when the value does not fit. The codecs of the common types
// (numbers, bools, text, vectors, colours, enums, lists, handles) are in FieldCodecs.h;
// other types (clips, sprites, the interface's enums) declare theirs next to their own
// definition and define them in a .cpp.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the field type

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
