#pragma once
// Field reflection: each component type lists its fields once, and the content loader,
// the cloner and the scenario runner read and write them by name.
//
// A field is read from content once, into a FieldValue that sets it on any number of
// new components (a prefab is decoded once and every instance is built from that); the
// cloner takes FieldValues from a live component the same way.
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
#include <new>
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

// ---- references and contexts --------------------------------------------------------------

// A reference as content writes it: "path" to an object, "path:Type" for a component of
// it by type name. In a copy it names an object of the copied tree by its node number
// instead, and a component by its exact type and its rank among those of that type.
struct ObjectRef {
    std::string path;
    std::string typeName;
    int node = -1;
    const std::type_info* exactType = nullptr;
    int rank = 0;
    // The reference as content would write it (for messages).
    std::string Text() const;
};

// While objects are built, references resolve once every object of the build exists.
class BuildContext {
public:
    // The object a reference names; null, and an error, when there is none.
    virtual GameObject* Resolve(const ObjectRef& ref, std::string& error) = 0;
    // Reports a problem with the field being resolved.
    virtual void ReportError(const std::string& message) = 0;

protected:
    ~BuildContext() = default;
};

// While a live tree is copied: which objects lie inside it, and room for the values.
class CaptureContext {
public:
    // The node number of an object of the copied tree; -1 for an object outside it.
    virtual int NodeOf(const GameObject* object) const = 0;
    // Storage for one captured value, released with the copy's plan.
    virtual void* Allocate(size_t size, size_t alignment) = 0;

protected:
    ~CaptureContext() = default;
};

class WriteContext {
public:
    // The path of an object inside what is being written, or a token for an outside object.
    virtual std::string PathOf(const GameObject* object) = 0;
    virtual ~WriteContext() = default;
};

// A field's value decoded once (from content, or taken from a live component), ready to
// be set on any number of new components.
class FieldValue {
public:
    virtual ~FieldValue() = default;
    // Sets the field; references stay empty until Resolve.
    virtual void Apply(Component* c) const = 0;
    // True when Resolve has work once every object of the build exists.
    virtual bool HasReferences() const { return false; }
    virtual void Resolve(Component*, BuildContext&) const {}
};

// Owns a FieldValue: decoded ones are on the heap, captured ones in their plan's storage.
struct FieldValueDeleter {
    bool heap = true;
    void operator()(FieldValue* v) const {
        if (heap) delete v;
        else v->~FieldValue();
    }
};
using FieldValuePtr = std::unique_ptr<FieldValue, FieldValueDeleter>;

template <class V, class... Args>
FieldValuePtr MakeCapturedValue(CaptureContext& ctx, Args&&... args) {
    return FieldValuePtr(new (ctx.Allocate(sizeof(V), alignof(V))) V(std::forward<Args>(args)...), FieldValueDeleter{false});
}

// ---- codecs --------------------------------------------------------------------------------

// How a field's type is read from and written to content. Read returns false with a
// message in `error` when the value does not fit. The codecs of the common types
// (numbers, bools, text, vectors, colours, enums, lists, handles) are in FieldCodecs.h;
// other types (clips, sprites, the interface's enums) declare theirs next to their own
// definition and define them in a .cpp.
template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the field type

// How a field's value is kept once decoded, and how references in it resolve (FieldCodecs.h).
template <class V, class Enable = void>
struct FieldPlan;

// A reference field: an ObjectRef to resolve in each build, or (in a copy, for an object
// outside the copied tree) the very object the original pointed at.
template <class T>
struct HandleValue {
    ObjectRef ref;
    Handle<T> fixed;
    bool resolves = false;
};

namespace detail {
template <class C, class V>
class MemberValue final : public FieldValue {
public:
    using Plan = FieldPlan<V>;
    MemberValue(V C::*member, typename Plan::Stored stored) : member_(member), stored_(std::move(stored)) {}
    void Apply(Component* c) const override { Plan::Apply(stored_, static_cast<C*>(c)->*member_); }
    bool HasReferences() const override { return Plan::kReferences; }
    void Resolve(Component* c, BuildContext& ctx) const override {
        Plan::Resolve(stored_, static_cast<C*>(c)->*member_, ctx);
    }

private:
    V C::*member_;
    typename Plan::Stored stored_;
};

template <class C, class V>
class PropertyValue final : public FieldValue {
public:
    using Setter = std::function<void(C&, const V&)>;
    PropertyValue(const Setter* set, V value) : set_(set), value_(std::move(value)) {}
    void Apply(Component* c) const override { (*set_)(*static_cast<C*>(c), value_); }

private:
    const Setter* set_;  // owned by the type's FieldInfo, which lives as long as the program
    V value_;
};
}  // namespace detail

// ---- type information ------------------------------------------------------------------

struct FieldInfo {
    std::string name;
    // Decodes a content value; null, with `error` set, when it does not fit the field.
    std::function<FieldValuePtr(const Json&, std::string& error)> decode;
    // Takes the field's current value from a live component (for a copy).
    std::function<FieldValuePtr(const Component*, CaptureContext&)> capture;
    std::function<Json(const Component*, WriteContext&)> write;
    // For reference fields: the object(s) referred to (the scenario runner taps them).
    std::function<std::vector<Object*>(const Component*)> references;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*(GameObject*)> add;  // adds a new instance to the object
    std::vector<FieldInfo> fields;
    // The fields in the order a content entry applies them (by name, as JSON keeps its
    // keys), and how many of them come before "enabled".
    std::vector<const FieldInfo*> contentOrder;
    size_t fieldsBeforeEnabled = 0;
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
        using Plan = FieldPlan<V>;
        using Value = detail::MemberValue<C, V>;
        f.decode = [member](const Json& j, std::string& e) -> FieldValuePtr {
            typename Plan::Stored stored{};
            if (!Plan::Decode(j, stored, e)) return nullptr;
            return FieldValuePtr(new Value(member, std::move(stored)));
        };
        f.capture = [member](const Component* c, CaptureContext& ctx) -> FieldValuePtr {
            return MakeCapturedValue<Value>(ctx, member, Plan::Capture(static_cast<const C*>(c)->*member, ctx));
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
        static_assert(!FieldPlan<V>::kReferences, "references are plain fields");
        using Value = detail::PropertyValue<C, V>;
        FieldInfo f;
        f.name = std::move(name);
        auto setter = std::make_shared<const typename Value::Setter>(std::move(set));
        f.decode = [setter](const Json& j, std::string& e) -> FieldValuePtr {
            V v{};
            if (!FieldCodec<V>::Read(j, v, e)) return nullptr;
            return FieldValuePtr(new Value(setter.get(), std::move(v)));
        };
        f.capture = [setter, get](const Component* c, CaptureContext& ctx) -> FieldValuePtr {
            return MakeCapturedValue<Value>(ctx, setter.get(), get(*static_cast<const C*>(c)));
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
