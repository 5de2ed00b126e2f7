/*
 * Gives each Object a slot in one shared table when it is constructed and recycles that slot when
 * it is destroyed. Resolve compares generations, so an id finds only the object it was taken from,
 * not a later occupant of the slot.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default id never resolves
    std::vector<uint32_t> freeList;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() {
    auto& r = Reg();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    // An id {5, 1} stops matching once slot 5 moves to generation 2, even after reuse.
    ++s.generation;
    r.freeList.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    auto& r = Reg();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace eng
