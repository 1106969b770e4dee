/*
 * Plays a list of items, tweens or callbacks, along one timeline with a moving head. The building
 * methods pass CanChange or Adopt and then place items on the content timeline, which leaves out
 * the sequence's own delay. CaptureStart sorts them; from then on PlaceAt turns a pass position
 * into a head position, and MoveHead walks the items forward or backward between the old and new
 * head. Children are placed by local time, while callbacks fire when the head crosses them.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace qv {

Sequence::Sequence() { ease_ = Ease::Linear; }

Sequence::~Sequence() = default;

bool Sequence::CanChange(const char* what) const {
    if (!isAlive()) return false;
    // A parent's item keeps the length and delay it read in AddTween, so a child that grew later
    // would no longer fit its place. This also prevents rings: a sequence with an owner can adopt
    // nothing, its own parent included.
    if (isStarted() || owner_) {
        Log::Warning(Describe() + ": " + what + " ignored, " +
                     (owner_ ? "it is inside another sequence" : "it has already started"));
        return false;
    }
    return true;
}

bool Sequence::Adopt(const std::shared_ptr<Tween>& tween, const char* what) {
    if (!CanChange(what)) return false;
    const char* problem = nullptr;
    if (!tween || !tween->isAlive()) problem = "the tween is dead";
    else if (tween.get() == this) problem = "a sequence cannot hold itself";
    else if (tween->owner_) problem = "the tween already belongs to a sequence";
    else if (tween->isStarted()) problem = "the tween has already started";
    if (problem) {
        Log::Warning(Describe() + ": " + what + " ignored, " + problem);
        return false;
    }
    // Done before AddTween reads TotalLength, because the content needs an end for whatever is
    // appended next. Refused tweens have returned by now and keep their loops.
    if (tween->loops_ < 0) {
        Log::Warning(Describe() + ": a tween that loops forever plays once inside a sequence");
        tween->loops_ = 1;
    }
    tween->owner_ = this;
    return true;
}

void Sequence::AddTween(double at, const std::shared_ptr<Tween>& tween) {
    Item item;
    item.start = at + tween->delay_;
    item.length = tween->TotalLength();
    item.tween = tween;
    contentLength_ = std::max(contentLength_, item.start + item.length);
    items_.push_back(std::move(item));
}

void Sequence::AddCallback(double at, std::function<void()> callback) {
    Item item;
    item.start = at;
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
}

bool Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Append")) return false;
    // Where a following Join starts, so it is taken before AddTween moves the end. Appending 1 s
    // and 2 s tweens puts the second at 1; joining a 5 s tween starts it at 1 too and extends the
    // content to 6.
    lastInsertTime_ = contentLength_;
    AddTween(contentLength_, tween);
    return true;
}

bool Sequence::Insert(double at, const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Insert")) return false;
    at = std::max(0.0, at);
    lastInsertTime_ = at;
    AddTween(at, tween);
    return true;
}

bool Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Join")) return false;
    // lastInsertTime_ stays as it is, so several joins in a row share one start, each plus its own
    // delay.
    AddTween(lastInsertTime_, tween);
    return true;
}

bool Sequence::Prepend(const std::shared_ptr<Tween>& tween) {
    if (!Adopt(tween, "Prepend")) return false;
    // Makes room for the delay as well: a 2 s tween delayed by 0.5 s moves the others by 2.5 and
    // runs from 0.5 to 2.5.
    Shift(tween->delay_ + tween->TotalLength());
    lastInsertTime_ = 0;
    AddTween(0, tween);
    return true;
}

bool Sequence::AppendInterval(double seconds) {
    if (!CanChange("AppendInterval")) return false;
    // A Join after this starts together with the interval, not after it.
    lastInsertTime_ = contentLength_;
    contentLength_ += std::max(0.0, seconds);
    return true;
}

bool Sequence::PrependInterval(double seconds) {
    if (!CanChange("PrependInterval")) return false;
    Shift(std::max(0.0, seconds));
    lastInsertTime_ = 0;
    return true;
}

bool Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanChange("AppendCallback")) return false;
    lastInsertTime_ = contentLength_;
    AddCallback(contentLength_, std::move(callback));
    return true;
}

bool Sequence::InsertCallback(double at, std::function<void()> callback) {
    if (!CanChange("InsertCallback")) return false;
    at = std::max(0.0, at);
    lastInsertTime_ = at;
    // A callback beyond the last tween lengthens the content, or the head would never reach it.
    contentLength_ = std::max(contentLength_, at);
    AddCallback(at, std::move(callback));
    return true;
}

bool Sequence::PrependCallback(std::function<void()> callback) {
    if (!CanChange("PrependCallback")) return false;
    lastInsertTime_ = 0;
    AddCallback(0, std::move(callback));
    return true;
}

void Sequence::Shift(double seconds) {
    for (Item& item : items_) item.start += seconds;
    contentLength_ += seconds;
}

void Sequence::CaptureStart() {
    // Stable, so items with the same start keep the order in which they were added.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
}

void Sequence::PlaceAt(double position, bool withCallbacks) {
    double d = Duration();
    double head = position;
    // An ease such as OutBack goes past 1, so the head is held inside the timeline: a fraction of
    // 1.1 over 2 s gives 2.2, held at 2. The eased head may also turn back while the position
    // advances.
    if (d > 0 && ease_ != Ease::Linear)
        head = std::clamp(d * EasedFraction(position), 0.0, d);
    MoveHead(head, withCallbacks);
}

void Sequence::RewindForRestart() {
    // Goes back silently, then marks the head as fresh so callbacks at the start are due again in
    // the next pass.
    MoveHead(0, false);
    fresh_ = true;
}

void Sequence::MoveHead(double to, bool withCallbacks) {
    double from = head_;
    head_ = to;
    // An unmoved head counts as forward, which lets a fresh sequence placed at 0 fire its
    // callbacks at 0. fresh_ is cleared only afterwards, since MoveForward reads it.
    if (to >= from) MoveForward(from, to, withCallbacks);
    else MoveBackward(from, to, withCallbacks);
    if (withCallbacks) fresh_ = false;
}

void Sequence::PlaceItem(Item& item, double local, bool withCallbacks) {
    // Spares finished tweens repeated placing at their end. NaN equals nothing, so the first
    // placement always goes through.
    if (item.placed == local) return;
    item.placed = local;
    if (!item.tween->PlaceInSequence(local, withCallbacks)) item.failed = true;
}

void Sequence::MoveForward(double from, double to, bool withCallbacks) {
    // A callback may kill the sequence, so isAlive is asked again before each item.
    for (size_t i = 0; i < items_.size() && isAlive(); ++i) {
        Item& item = items_[i];
        double start = delay_ + item.start;
        if (start > to || item.failed) continue;
        if (!item.tween) {
            // The old head is excluded and the new one included: moving 1 to 2 and then 2 to 3
            // fires a callback at 2 once.
            bool crossed = start > from || (fresh_ && start >= from);
            if (withCallbacks && crossed) Fire(item.callback);
            continue;
        }
        PlaceItem(item, std::min(to - start, item.length), withCallbacks);
    }
}

void Sequence::MoveBackward(double from, double to, bool withCallbacks) {
    // Runs from the last item to the first, so where two tweens set the same thing the earlier one
    // is placed last and its value stays.
    for (size_t i = items_.size(); i-- > 0 && isAlive();) {
        Item& item = items_[i];
        double start = delay_ + item.start;
        if (item.failed) continue;
        if (!item.tween) {
            // The mirror of the forward rule: moving from 2 back to 1 fires a callback at 1 but
            // not one at 2.
            if (withCallbacks && start >= to && start < from) Fire(item.callback);
            continue;
        }
        if (std::isnan(item.placed)) continue; // never reached: left alone
        PlaceItem(item, std::clamp(to - start, 0.0, item.length), withCallbacks);
    }
}

void Sequence::CollectPassEvents(std::vector<double>& out) const {
    // An ease reshapes the timeline: a moment on it maps back to one pass position only when
    // the ease never turns back; otherwise only the pass ends are known.
    bool linear = ease_ == Ease::Linear;
    if (!linear && !Easing::IsMonotonic(ease_, overshoot_, period_)) return;
    // Gathered apart from `out`, because these are head positions that must still be mapped to
    // pass positions.
    std::vector<double> moments;
    for (const Item& item : items_) {
        if (item.failed) continue;
        double start = delay_ + item.start;
        moments.push_back(start);
        if (item.tween) item.tween->CollectSpanEvents(start, moments);
    }
    for (double m : moments) out.push_back(linear ? m : PassPositionOfHead(m));
}

double Sequence::PassPositionOfHead(double head) const {
    double d = Duration();
    if (d <= 0) return 0;
    double low = 0, high = d;
    // Halves the range 60 times. `high` stays on the side where the head has arrived: with d = 2
    // and head 0.5 it closes in on the position where the eased fraction reaches 0.25.
    for (int i = 0; i < 60; ++i) {
        double mid = (low + high) / 2;
        if (d * EasedFraction(mid) < head) low = mid;
        else high = mid;
    }
    return high;
}

void Sequence::KillChildren() {
    for (Item& item : items_)
        if (item.tween) item.tween->Die(true);
}

} // namespace qv
