#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {

// Plays a TimelineAsset: each track is bound by name to an object, which is active while the
// play time is inside one of the track's clips and inactive otherwise. Objects change only
// while playing (every frame) or when the time is set.
// Time advances by the frame's deltaTime in FramePhase::Animators.
class TimelinePlayer : public Component {
public:
    bool playOnAwake = false;

    void SetTimeline(std::shared_ptr<const TimelineAsset> timeline);
    const std::shared_ptr<const TimelineAsset>& timeline() const { return timeline_; }
    // Binding a track again replaces its object; none unbinds it but keeps its place.
    void Bind(std::string_view track, GameObject* object);
    GameObject* GetBinding(std::string_view track) const;
    // The bound track names, in the order they were first bound.
    std::vector<std::string> boundTracks() const;

    // From the start; the objects take their state for time 0 at once.
    void Play();
    // Ends playing, applies each track's post-playback state and goes back to time 0.
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    // Moves to `seconds` and sets the objects for it.
    void SetTime(double seconds);
    double duration() const { return timeline_ ? timeline_->duration() : 0; }

    // Raised when playing ends by reaching the end or by Stop.
    Event<> stopped;

    void Advance(float seconds);
    // Seconds of game time until the next clip boundary or the end; negative when not playing.
    double SecondsToNextMoment() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Evaluate();
    void ApplyPostPlayback();

    std::shared_ptr<const TimelineAsset> timeline_;
    std::vector<std::pair<std::string, Ref<GameObject>>> bindings_;
    std::map<std::string, bool, std::less<>> activeBeforePlay_;
    double time_ = 0;
    bool playing_ = false;
};

} // namespace qv
