#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace qv {

// A list of handlers called in the order they were added. Handlers may add or remove
// handlers while the event runs; those changes apply from the next call.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    void Remove(int id) { std::erase_if(handlers_, [&](const Entry& e) { return e.id == id; }); }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void Invoke(Args... args) {
        auto snapshot = handlers_;
        for (auto& entry : snapshot) entry.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

} // namespace qv
