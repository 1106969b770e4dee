/*
 * Forwards chained building calls from a handle to the Sequence behind it. Each method hands its
 * call to one macro, which either runs it on the live sequence or logs a warning, and returns the
 * handle in both cases so that a chain can go on. The bool results are dropped, since Sequence
 * logs the changes it refuses while alive.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"

namespace qv {

namespace {
void WarnDead(const char* what) { Log::Warning(std::string("sequence: ") + what + " on a dead sequence ignored"); }
} // namespace

// Expands to several statements ending in a return, so it has to be the whole body of a method.
// `call` is pasted after `s->` and is evaluated only when there is a sequence.
#define QV_SEQUENCE_CALL(what, call)  \
    if (Sequence* s = sequence()) s->call; \
    else WarnDead(what);                    \
    return *this

// If lock() gives null, Sequence::Adopt refuses it as a dead tween.
SequenceHandle SequenceHandle::Append(const TweenHandle& t) const { QV_SEQUENCE_CALL("Append", Append(t.lock())); }
SequenceHandle SequenceHandle::Append(const SequenceHandle& t) const { QV_SEQUENCE_CALL("Append", Append(t.lock())); }
SequenceHandle SequenceHandle::Insert(float at, const TweenHandle& t) const { QV_SEQUENCE_CALL("Insert", Insert(at, t.lock())); }
SequenceHandle SequenceHandle::Insert(float at, const SequenceHandle& t) const { QV_SEQUENCE_CALL("Insert", Insert(at, t.lock())); }
SequenceHandle SequenceHandle::Join(const TweenHandle& t) const { QV_SEQUENCE_CALL("Join", Join(t.lock())); }
SequenceHandle SequenceHandle::Join(const SequenceHandle& t) const { QV_SEQUENCE_CALL("Join", Join(t.lock())); }
SequenceHandle SequenceHandle::Prepend(const TweenHandle& t) const { QV_SEQUENCE_CALL("Prepend", Prepend(t.lock())); }
SequenceHandle SequenceHandle::Prepend(const SequenceHandle& t) const { QV_SEQUENCE_CALL("Prepend", Prepend(t.lock())); }
SequenceHandle SequenceHandle::AppendInterval(float seconds) const { QV_SEQUENCE_CALL("AppendInterval", AppendInterval(seconds)); }
SequenceHandle SequenceHandle::PrependInterval(float seconds) const { QV_SEQUENCE_CALL("PrependInterval", PrependInterval(seconds)); }
SequenceHandle SequenceHandle::AppendCallback(std::function<void()> f) const { QV_SEQUENCE_CALL("AppendCallback", AppendCallback(std::move(f))); }
// The comma sits inside the call's own parentheses, so the macro still sees two arguments.
SequenceHandle SequenceHandle::InsertCallback(float at, std::function<void()> f) const { QV_SEQUENCE_CALL("InsertCallback", InsertCallback(at, std::move(f))); }
SequenceHandle SequenceHandle::PrependCallback(std::function<void()> f) const { QV_SEQUENCE_CALL("PrependCallback", PrependCallback(std::move(f))); }

#undef QV_SEQUENCE_CALL

} // namespace qv
