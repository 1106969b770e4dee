/*
 * Switches bound objects on and off as play time moves through a timeline's clips. Play, SetTime
 * and Advance set the time and then call Evaluate, which matches each object to its track.
 * Reaching the end without a wrap, or calling Stop, applies the post-playback states and raises
 * the stopped event. The player is registered with AnimationSystem while enabled.
 */
#include "engine/anim/TimelinePlayer.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace qv {

void TimelinePlayer::SetTimeline(std::shared_ptr<const TimelineAsset> timeline) {
    // Stop has to run before the swap, since the post-playback states come from the old timeline's
    // tracks. Bindings are kept and apply to the new timeline by track name.
    if (playing_) Stop();
    timeline_ = std::move(timeline);
    time_ = 0;
}

void TimelinePlayer::Bind(std::string_view track, GameObject* object) {
    for (auto& [name, bound] : bindings_)
        if (name == track) {
            bound = Ref<GameObject>(object);
            return;
        }
    bindings_.emplace_back(std::string(track), Ref<GameObject>(object));
}

GameObject* TimelinePlayer::GetBinding(std::string_view track) const {
    for (const auto& [name, bound] : bindings_)
        if (name == track) return bound.get();
    return nullptr;
}

std::vector<std::string> TimelinePlayer::boundTracks() const {
    std::vector<std::string> names;
    for (const auto& entry : bindings_) names.push_back(entry.first);
    return names;
}

void TimelinePlayer::Play() {
    if (!timeline_) return;
    // Recorded before Evaluate changes anything, so that Revert can restore these states.
    activeBeforePlay_.clear();
    for (const auto& [track, object] : bindings_)
        if (object) activeBeforePlay_[track] = object->activeSelf();
    playing_ = true;
    time_ = 0;
    Evaluate();
}

void TimelinePlayer::Stop() {
    if (!playing_) return;
    // Cleared before the event, so a listener that calls Stop again returns at once.
    playing_ = false;
    time_ = 0;
    ApplyPostPlayback();
    stopped.Invoke();
}

void TimelinePlayer::SetTime(double seconds) {
    time_ = std::max(0.0, seconds);
    Evaluate();
}

void TimelinePlayer::Advance(float seconds) {
    if (!playing_ || !timeline_) return;
    double end = duration();
    time_ += seconds;
    if (time_ + TimelineTrack::kBoundaryTolerance < end) return Evaluate();
    switch (timeline_->wrap) {
    case TimelineWrap::Loop:
        // Keeps the overshoot: with an end of 2, a time of 4.5 becomes 4.5 - 2 * 2 = 0.5. A time a
        // hair under 2 counts as a full pass and would come out slightly negative, hence the max
        // with 0. A zero duration would divide by zero.
        time_ = end > 0 ? std::max(0.0, time_ - end * std::floor((time_ + TimelineTrack::kBoundaryTolerance) / end))
                        : 0;
        return Evaluate();
    case TimelineWrap::Hold:
        time_ = end;
        return Evaluate();
    case TimelineWrap::None:
        // Time stays at the end here, whereas Stop returns it to 0. Evaluate runs first so that
        // LeaveAsIs keeps the state of the last moment.
        time_ = end;
        Evaluate();
        playing_ = false;
        ApplyPostPlayback();
        stopped.Invoke();
        return;
    }
}

double TimelinePlayer::SecondsToNextMoment() const {
    if (!playing_ || !timeline_) return -1;
    double next = duration();
    for (const TimelineTrack& track : timeline_->tracks)
        for (const TimelineClip& clip : track.clips)
            for (double t : {clip.start, clip.end})
                if (t > time_ + TimelineTrack::kBoundaryTolerance && t < next) next = t;
    // A held timeline keeps playing at its end, but nothing more will change.
    if (timeline_->wrap == TimelineWrap::Hold && next <= time_) return -1;
    return std::max(0.0, next - time_);
}

void TimelinePlayer::Start() {
    if (playOnAwake) Play();
}

void TimelinePlayer::OnEnable() { AnimationSystem::Current().Add(this); }

void TimelinePlayer::OnDisable() {
    if (auto* engine = Engine::TryCurrent())
        if (auto* system = engine->FindSystem<AnimationSystem>()) system->Remove(this);
}

void TimelinePlayer::Evaluate() {
    if (!timeline_) return;
    for (const TimelineTrack& track : timeline_->tracks) {
        GameObject* object = GetBinding(track.name);
        if (!object) continue;
        bool active = track.ActiveAt(time_);
        // When two tracks are bound to one object, the later track decides.
        if (object->activeSelf() != active) object->SetActive(active);
    }
}

void TimelinePlayer::ApplyPostPlayback() {
    if (!timeline_) return;
    for (const TimelineTrack& track : timeline_->tracks) {
        GameObject* object = GetBinding(track.name);
        if (!object) continue;
        switch (track.postPlayback) {
        case TimelinePostPlayback::LeaveAsIs: break;
        case TimelinePostPlayback::Active: object->SetActive(true); break;
        case TimelinePostPlayback::Inactive: object->SetActive(false); break;
        case TimelinePostPlayback::Revert: {
            auto it = activeBeforePlay_.find(track.name);
            if (it != activeBeforePlay_.end()) object->SetActive(it->second);
            break;
        }
        }
    }
}

} // namespace qv
