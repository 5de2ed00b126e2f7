#pragma once
// The enabled instances of one component type, kept by the components themselves
// (OnEnable adds, OnDisable and the destructor remove) so the renderer never searches
// the object tree in a frame. Adding and removing cost the same however many there are;
// the order is not the order they joined in (see ComponentList). Internal to engine/render.
#include <cstdint>

#include "engine/core/ComponentList.h"

namespace eng {

template <class T>
class RenderRegistry {
public:
    static ComponentList<T>& Items() {
        // Never destroyed: components torn down at exit still remove themselves.
        static auto* items = new ComponentList<T>;
        return *items;
    }
    static void Add(T* item) { Items().Add(item); }
    static void Remove(T* item) { Items().Remove(item); }
    // Creation stamps keep orders stable when several items tie (cameras of one depth).
    static uint64_t NextStamp() {
        static uint64_t next = 0;
        return ++next;
    }
};

}  // namespace eng
