#pragma once

#include <string>
#include <vector>

namespace qv {

// A span of a track during which its object is active: from `start` up to, not including, `end`.
struct TimelineClip {
    double start = 0;
    double end = 0;
};

// What a track leaves its object as when the timeline stops.
enum class TimelinePostPlayback { LeaveAsIs, Active, Inactive, Revert };

struct TimelineTrack {
    std::string name;
    std::vector<TimelineClip> clips;
    TimelinePostPlayback postPlayback = TimelinePostPlayback::LeaveAsIs;

    // Times within kBoundaryTolerance of a boundary count as on it: frame times are floats
    // and their sum lands a hair short of round values.
    static constexpr double kBoundaryTolerance = 1e-5;

    bool ActiveAt(double time) const {
        double t = time + kBoundaryTolerance;
        for (const TimelineClip& clip : clips)
            if (t >= clip.start && t < clip.end) return true;
        return false;
    }
};

// What happens at the end: stop, hold the last moment while still playing, or start again.
enum class TimelineWrap { None, Hold, Loop };

// Activation tracks over time, played by a TimelinePlayer.
struct TimelineAsset {
    std::string name;
    std::vector<TimelineTrack> tracks;
    double declaredDuration = -1; // when negative, the end of the last clip
    TimelineWrap wrap = TimelineWrap::None;

    double duration() const {
        if (declaredDuration >= 0) return declaredDuration;
        double end = 0;
        for (const TimelineTrack& track : tracks)
            for (const TimelineClip& clip : track.clips) end = end > clip.end ? end : clip.end;
        return end;
    }
};

} // namespace qv
