/*
 * Holds the top-level tweens and steps them once per frame, then clears out those that died or
 * were taken into a sequence. Dead and nested tweens can stay in the lists until that sweep, so
 * every walk over the lists filters with IsTopLevel. Tweens added during the walk wait in a second
 * list, which queries and bulk calls also search.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"

namespace qv {

TweenManager& TweenManager::Current() { return Engine::Current().System<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return;
    // The stamp lets OnFrame see that the tween was made this frame. While OnFrame is walking
    // tweens_, the tween goes to incoming_ instead, so the list doesn't grow under the loop and
    // the newcomer isn't advanced in the same pass.
    if (Engine* engine = Engine::TryCurrent()) tween->SetCreatedFrame(engine->time.frameCount);
    (updating_ ? incoming_ : tweens_).push_back(std::move(tween));
}

void TweenManager::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase != FramePhase::Tweens) return;
    updating_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<Tween> tween = tweens_[i]; // callbacks may kill it
        if (!IsTopLevel(*tween)) continue;
        // Made earlier in this frame, after the clock moved: none of this frame's time is its.
        bool madeThisFrame = tween->createdFrame() == time.frameCount;
        // A step of 0 still goes through Advance, so a new tween without a delay starts and shows
        // itself this frame.
        double dt = madeThisFrame ? 0 : tween->ignoresTimeScale() ? time.unscaledDeltaTime
                                                                 : time.deltaTime;
        tween->Advance(dt * timeScale_);
    }
    updating_ = false;
    Sweep();
}

void TweenManager::Sweep() {
    // Nested tweens leave as well: their sequence owns them now and advances them.
    std::erase_if(tweens_, [](const auto& t) { return !IsTopLevel(*t); });
    for (auto& t : incoming_)
        if (IsTopLevel(*t)) tweens_.push_back(std::move(t));
    incoming_.clear();
}

double TweenManager::NextWakeTime(const TimeState& time) const {
    double next = std::numeric_limits<double>::infinity();
    if (timeScale_ <= 0) return next;
    auto consider = [&](const std::shared_ptr<Tween>& tween) {
        if (!IsTopLevel(*tween)) return;
        double seconds = tween->SecondsToNextEvent() / timeScale_;
        if (!std::isfinite(seconds)) return;
        if (tween->ignoresTimeScale()) {
            if (time.timeScale <= 0) return; // game time stands still
            // The result is in game time, but this tween counts real time: 2 real seconds at an
            // engine time scale of 0.5 are 1 second of game time.
            seconds *= time.timeScale;
        }
        next = std::min(next, time.time + seconds);
    };
    for (const auto& t : tweens_) consider(t);
    for (const auto& t : incoming_) consider(t);
    return next;
}

template <class F>
int TweenManager::ForEachWithId(std::string_view id, F&& f) {
    // Copied first: completing a tween runs callbacks that may add or kill tweens.
    std::vector<std::shared_ptr<Tween>> matches;
    for (auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (IsTopLevel(*t) && t->id() == id) matches.push_back(t);
    // The count covers every match found, including one that an earlier callback killed before its
    // turn.
    for (const auto& t : matches) f(*t);
    return static_cast<int>(matches.size());
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return ForEachWithId(id, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(std::string_view id) {
    return ForEachWithId(id, [](Tween& t) { t.Complete(); });
}

int TweenManager::Pause(std::string_view id) {
    return ForEachWithId(id, [](Tween& t) { t.SetPaused(true); });
}

int TweenManager::Play(std::string_view id) {
    return ForEachWithId(id, [](Tween& t) { t.SetPaused(false); });
}

int TweenManager::KillAll(bool complete) {
    // Copied for the same reason as in ForEachWithId; tweens added by the callbacks are not in the
    // copy and survive.
    std::vector<std::shared_ptr<Tween>> all;
    for (auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (IsTopLevel(*t)) all.push_back(t);
    for (const auto& t : all) t->Kill(complete);
    return static_cast<int>(all.size());
}

bool TweenManager::IsTweening(std::string_view id) const {
    for (auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list)
            if (IsTopLevel(*t) && t->id() == id) return true;
    return false;
}

int TweenManager::activeCount() const {
    int count = 0;
    for (auto* list : {&tweens_, &incoming_})
        for (const auto& t : *list) count += IsTopLevel(*t) ? 1 : 0;
    return count;
}

} // namespace qv
