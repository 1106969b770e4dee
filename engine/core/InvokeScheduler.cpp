/*
 * Stores delayed calls and fires those that are due, once per RunDue at most. Cancelling only
 * marks an entry; RunDue erases marked and ownerless entries when its calls are done. The calls
 * may add or cancel entries themselves, so the firing loop holds no pointer into the list while
 * one runs.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"

namespace qv {

namespace {
// Lets a call due at 1.0 fire in a frame whose time came out as 0.999995.
constexpr double kTimeEpsilon = 1e-5; // float seconds add up with small errors
}

void InvokeScheduler::Add(Component* owner, const std::string& name, double fireTime,
                          double repeatRate, std::function<void()> call) {
    entries_.push_back(
        {nextOrder_++, owner, owner->lifeToken(), name, fireTime, repeatRate, std::move(call)});
}

void InvokeScheduler::Cancel(const Component* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name) e.cancelled = true;
}

void InvokeScheduler::CancelAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == owner && e.name == name && !e.ownerToken.expired();
    });
}

void InvokeScheduler::RunDue(double now) {
    // Fire in time order, ties in the order the calls were made; calls added while firing
    // wait for the next frame.
    std::vector<Entry*> due;
    for (auto& e : entries_)
        if (!e.cancelled && e.fireTime <= now + kTimeEpsilon) due.push_back(&e);
    std::sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        return a->fireTime != b->fireTime ? a->fireTime < b->fireTime : a->order < b->order;
    });
    // A call may add entries and so move the vector's storage, which would leave the pointers in
    // due dangling. Order numbers are unique and survive that.
    std::vector<long long> dueOrders;
    for (auto* e : due) dueOrders.push_back(e->order);

    for (long long order : dueOrders) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.order == order; });
        if (it == entries_.end() || it->cancelled) continue;
        if (it->ownerToken.expired()) {
            it->cancelled = true;
            continue;
        }
        // Copied, since the entry may move in memory while its function runs.
        std::function<void()> call = it->call;
        if (it->repeatRate > 0) {
            // Advances from the planned time, not from now, so repeats do not drift. With a rate
            // of 0.1 and a call due at 1.0, a frame at 1.25 fires once and leaves 1.1 due for the
            // next frame.
            it->fireTime += it->repeatRate;
        } else {
            it->cancelled = true;
        }
        if (call) call();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled || e.ownerToken.expired(); });
}

double InvokeScheduler::NextWakeTime() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_)
        if (!e.cancelled) next = std::min(next, e.fireTime);
    return next;
}

} // namespace qv
