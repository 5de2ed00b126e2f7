#pragma once
// ComponentList<T>: the list a system keeps of the objects it serves (the frame phases'
// components, the animators, canvases, audio sources, navigation agents, renderers).
//
// Adding and removing cost the same however long the list is: the list remembers each
// member's slot (in a table indexed by the object's registry index, so members carry no
// field per list they are in) and removal moves the last member into the freed slot.
// The order of members is therefore not the order they joined in.
//
// ForEach walks the members present when the walk starts and is safe against changes made
// by the callback: members added during the walk are visited from the next walk on, and a
// member removed during the walk is not visited again; its slot stays empty until the
// outermost walk ends, then the holes are filled, again in the size of what was removed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class ComponentList {
public:
    // False when the member is already in the list.
    bool Add(T* member) {
        if (!member || Contains(member)) return false;
        const uint32_t key = Key(member);
        if (key >= slotOf_.size()) slotOf_.resize(std::max<size_t>(key + 1, slotOf_.size() * 2), kNone);
        slotOf_[key] = int32_t(members_.size());
        members_.push_back(member);
        ++count_;
        return true;
    }

    // False when the member was not in the list.
    bool Remove(const T* member) {
        if (!member || !Contains(member)) return false;
        const uint32_t key = Key(member);
        const int32_t slot = slotOf_[key];
        slotOf_[key] = kNone;
        --count_;
        if (walking_ > 0) {
            members_[size_t(slot)] = nullptr;
            holes_.push_back(uint32_t(slot));
        } else {
            MoveLastInto(uint32_t(slot));
        }
        return true;
    }

    bool Contains(const T* member) const {
        if (!member) return false;
        const uint32_t key = Key(member);
        if (key >= slotOf_.size() || slotOf_[key] == kNone) return false;
        return members_[size_t(slotOf_[key])] == member;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The members in list order. Outside a walk no entry is null.
    typename std::vector<T*>::const_iterator begin() const { return members_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return members_.end(); }

    template <class Fn>
    void ForEach(Fn&& fn) {
        ++walking_;
        const size_t n = members_.size();
        for (size_t i = 0; i < n && i < members_.size(); ++i)
            if (T* member = members_[i]) fn(member);
        if (--walking_ == 0) FillHoles();
    }

    void Clear() {
        for (T* member : members_)
            if (member) slotOf_[Key(member)] = kNone;
        members_.clear();
        holes_.clear();
        count_ = 0;
    }

private:
    static constexpr int32_t kNone = -1;
    static uint32_t Key(const T* member) {
        static_assert(std::is_base_of_v<Object, T>, "members are registry objects");
        return static_cast<const Object*>(member)->GetInstanceID().index;
    }

    // Fills `slot` with the last member and drops the last entry.
    void MoveLastInto(uint32_t slot) {
        T* last = members_.back();
        members_.pop_back();
        if (slot < members_.size()) {
            members_[slot] = last;
            if (last) slotOf_[Key(last)] = int32_t(slot);
        }
    }

    void FillHoles() {
        for (uint32_t hole : holes_) {
            while (!members_.empty() && !members_.back()) members_.pop_back();
            if (hole < members_.size()) MoveLastInto(hole);
        }
        while (!members_.empty() && !members_.back()) members_.pop_back();
        holes_.clear();
    }

    std::vector<T*> members_;
    std::vector<int32_t> slotOf_;  // by registry index: the member's slot, or kNone
    std::vector<uint32_t> holes_;  // slots emptied during a walk
    size_t count_ = 0;
    int walking_ = 0;
};

}  // namespace eng
