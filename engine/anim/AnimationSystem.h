#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace qv {

class Animator;
class TimelinePlayer;

// Advances the enabled animators and timeline players, in creation order, in
// FramePhase::Animators. Components add themselves when enabled and leave when disabled.
class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Current();

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Add(TimelinePlayer* player);
    void Remove(TimelinePlayer* player);

    void OnFrame(FramePhase phase, const TimeState& time) override;
    double NextWakeTime(const TimeState& time) const override;

private:
    template <class T>
    static void Insert(std::vector<Ref<T>>& list, T* item);
    template <class T>
    static void Erase(std::vector<Ref<T>>& list, T* item);

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<TimelinePlayer>> timelines_;
};

} // namespace qv
