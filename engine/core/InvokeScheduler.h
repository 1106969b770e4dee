/*
 * Declares the list of delayed calls that components add to and the engine empties as game time
 * passes. An entry ties a function to its owner, a name to cancel it by and a due time.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class Component;

// Delayed calls by name, owned by components: they fire when due and die with their owner.
class InvokeScheduler {
public:
    void Add(Component* owner, const std::string& name, double fireTime, double repeatRate,
             std::function<void()> call);
    void Cancel(const Component* owner, const std::string& name);
    void CancelAll(const Component* owner);
    bool IsInvoking(const Component* owner, const std::string& name) const;
    void RunDue(double now);
    double NextWakeTime() const;
    // Includes cancelled entries until the next RunDue erases them.
    size_t count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        // Rises with each Add; it settles ties in due time and identifies the entry during firing.
        long long order;
        Component* owner;
        std::weak_ptr<void> ownerToken;
        std::string name;
        double fireTime;
        double repeatRate; // 0: once
        std::function<void()> call;
        bool cancelled = false;
    };

    std::vector<Entry> entries_;
    long long nextOrder_ = 0;
};

} // namespace qv
