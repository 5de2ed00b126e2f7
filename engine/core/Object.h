#pragma once
// Base of everything that lives in the object registry, and Handle<T>.
//
// A handle is an index into the registry plus the generation the slot had when the
// handle was taken. Deleting an object bumps its slot's generation, so every handle to
// it reads null from then on: a stale handle is detected, never dereferenced.
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

struct ObjectId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceID() const { return id_; }
    // True once Destroy was called on this object (it still exists until the frame ends).
    bool IsDestroying() const { return destroying_; }

    // Looks a live object up by id; null when it has been deleted.
    static Object* Resolve(ObjectId id);

private:
    friend class Runtime;
    ObjectId id_;
    bool destroying_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : id_(p ? static_cast<const Object*>(p)->GetInstanceID() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& o) : Handle(o.get()) {}

    T* get() const {
        Object* o = Object::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    ObjectId id_{};
};

}  // namespace eng
