/*
 * Gives game code a reference to a sequence that doesn't keep it alive. The setters come from
 * BasicTweenHandle and the building calls are added here, all working through the one weak pointer
 * held by the base. Building calls return a SequenceHandle, so they chain like the setters do.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

// A weak handle to a sequence, with its building calls. Building is refused (with a warning)
// once the sequence has had its first update.
class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence)
        : BasicTweenHandle(std::static_pointer_cast<Tween>(sequence)) {}

    SequenceHandle Append(const TweenHandle& tween) const;
    SequenceHandle Append(const SequenceHandle& sequence) const;
    SequenceHandle Insert(float at, const TweenHandle& tween) const;
    SequenceHandle Insert(float at, const SequenceHandle& sequence) const;
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Join(const SequenceHandle& sequence) const;
    SequenceHandle Prepend(const TweenHandle& tween) const;
    SequenceHandle Prepend(const SequenceHandle& sequence) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float at, std::function<void()> callback) const;
    SequenceHandle PrependCallback(std::function<void()> callback) const;

    // Locks the weak pointer only to copy it, so the new handle doesn't own the sequence either;
    // an expired one gives an empty handle.
    operator TweenHandle() const { return TweenHandle(tween_.lock()); }

private:
    // The downcast holds because the public constructor that fills the pointer takes a Sequence.
    // Null once the sequence is dead.
    Sequence* sequence() const { return static_cast<Sequence*>(get()); }
};

} // namespace qv
