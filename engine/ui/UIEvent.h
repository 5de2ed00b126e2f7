#pragma once
// A list of listeners for one UI event (a click, a value change).
//
// Listeners run in the order they were added, on a copy of the list, so one of them
// may add or remove listeners (itself included) while the event is being sent.
// Listeners that outlive their owner should capture a Handle, never a raw pointer.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++nextToken_, std::move(fn)});
        return nextToken_;
    }
    void RemoveListener(int token) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first == token) {
                listeners_.erase(listeners_.begin() + static_cast<long>(i));
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& [token, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextToken_ = 0;
};

}  // namespace eng
