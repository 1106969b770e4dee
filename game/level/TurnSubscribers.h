#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace qv {
class Component;
}

// One list of the turn protocol (turns played, or turns undone): subscribers in the order they
// subscribed. A subscriber is a component plus the name of one of its operations; adding
// appends, removing takes out the matching (component, operation) entry. A subscriber whose
// component is gone is skipped.
class TurnSubscribers {
public:
    using Handler = std::function<void(int32_t turnId)>;

    struct Subscriber {
        qv::Ref<qv::Component> owner;
        const qv::Component* key = nullptr; // identity, kept when the owner is gone
        std::string operation;
        Handler handler;
    };

    void Add(qv::Component& owner, std::string operation, Handler handler);
    // Removes the first entry of `owner` with `operation`; false when there is none.
    bool Remove(const qv::Component& owner, std::string_view operation);
    // Drops the entries whose component is gone.
    void RemoveDead();
    void Clear() { subscribers_.clear(); }
    size_t size() const { return subscribers_.size(); }
    bool empty() const { return subscribers_.empty(); }
    const std::vector<Subscriber>& subscribers() const { return subscribers_; }

private:
    std::vector<Subscriber> subscribers_;
};
