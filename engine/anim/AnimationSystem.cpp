/*
 * Keeps the enabled animators and timeline players in two lists of weak references sorted by
 * instance id, and moves them on once per frame in the Animators phase. Animators run first, then
 * timeline players. NextWakeTime asks the same lists when something will next change, so the
 * engine can tell how long nothing here needs a frame.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Engine.h"

namespace qv {

AnimationSystem& AnimationSystem::Current() { return Engine::Current().System<AnimationSystem>(); }

template <class T>
void AnimationSystem::Insert(std::vector<Ref<T>>& list, T* item) {
    // Dead references go first, because the search below dereferences each one it visits.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == item; })) return;
    // Finds the first item with a higher id: adding 5 to 3, 7 puts it before 7, and without a
    // higher id it goes last.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const Ref<T>& r) { return r->instanceId() > item->instanceId(); });
    list.insert(at, Ref<T>(item));
}

template <class T>
void AnimationSystem::Erase(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}

void AnimationSystem::Add(Animator* animator) { Insert(animators_, animator); }
void AnimationSystem::Remove(Animator* animator) { Erase(animators_, animator); }
void AnimationSystem::Add(TimelinePlayer* player) { Insert(timelines_, player); }
void AnimationSystem::Remove(TimelinePlayer* player) { Erase(timelines_, player); }

void AnimationSystem::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase != FramePhase::Animators) return;
    // Snapshots: animation events and timelines switch objects on and off as they run.
    auto animators = animators_;
    // Checked one by one at its turn, since an earlier animator's events may have destroyed or
    // disabled this one.
    for (const Ref<Animator>& animator : animators)
        if (animator && animator->isActiveAndEnabled())
            animator->Advance(animator->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    // Copied only after the animators ran, so a player that one of their events enabled already
    // advances in this frame.
    auto timelines = timelines_;
    for (const Ref<TimelinePlayer>& player : timelines)
        if (player && player->isActiveAndEnabled()) player->Advance(time.deltaTime);
}

double AnimationSystem::NextWakeTime(const TimeState& time) const {
    double next = EngineSystem::NextWakeTime(time);
    // Takes seconds from now, negative meaning no coming moment: at time 10, an offer of 0.5 gives
    // a wake at 10.5 unless an earlier one is known.
    auto offer = [&](double seconds) {
        if (seconds >= 0) next = std::min(next, time.time + seconds);
    };
    for (const Ref<Animator>& animator : animators_)
        if (animator && animator->isActiveAndEnabled() && !animator->useUnscaledTime)
            offer(animator->SecondsToNextMoment());
    for (const Ref<TimelinePlayer>& player : timelines_)
        if (player && player->isActiveAndEnabled()) offer(player->SecondsToNextMoment());
    return next;
}

} // namespace qv
