/*
 * Keeps turn handlers in an ordered list, matched by component address and operation name; adding
 * does not look for duplicates.
 */
#include "game/level/TurnSubscribers.h"

#include <algorithm>

#include "engine/core/Component.h"

void TurnSubscribers::Add(qv::Component& owner, std::string operation, Handler handler) {
    subscribers_.push_back(Subscriber{qv::Ref<qv::Component>(&owner), &owner, std::move(operation),
                                      std::move(handler)});
}

bool TurnSubscribers::Remove(const qv::Component& owner, std::string_view operation) {
    auto it = std::find_if(subscribers_.begin(), subscribers_.end(), [&](const Subscriber& s) {
        return s.key == &owner && s.operation == operation;
    });
    if (it == subscribers_.end()) return false;
    // Erasing keeps the order of the rest, and an operation added twice needs two calls to go.
    subscribers_.erase(it);
    return true;
}

void TurnSubscribers::RemoveDead() {
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner; });
}
