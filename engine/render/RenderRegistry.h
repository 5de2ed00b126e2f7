#pragma once
// The enabled instances of one component type, kept by the components themselves
// (OnEnable adds, OnDisable and the destructor remove) so the renderer never searches
// the object tree in a frame. Internal to engine/render.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

template <class T>
class RenderRegistry {
public:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
    // Creation stamps keep orders stable when several items tie (cameras of one depth).
    static uint64_t NextStamp() {
        static uint64_t next = 0;
        return ++next;
    }
};

}  // namespace eng
