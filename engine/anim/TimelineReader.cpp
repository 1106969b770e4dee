/*
 * Turns timeline JSON into a TimelineAsset, or returns null with the first fault in error(). The
 * root, track and clip readers share one ContentError, so a fault at any level makes the reads
 * after it do nothing and the next Finish or ReadChoice ends the load. The error is not cleared
 * between calls, so a reader that has failed once keeps returning null.
 */
#include "engine/anim/TimelineReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/anim/JsonObjectReader.h"

namespace qv {

namespace {
const std::pair<std::string_view, TimelineWrap> kWraps[] = {
    {"none", TimelineWrap::None}, {"hold", TimelineWrap::Hold}, {"loop", TimelineWrap::Loop}};
const std::pair<std::string_view, TimelinePostPlayback> kPostPlaybacks[] = {
    {"leaveAsIs", TimelinePostPlayback::LeaveAsIs},
    {"active", TimelinePostPlayback::Active},
    {"inactive", TimelinePostPlayback::Inactive},
    {"revert", TimelinePostPlayback::Revert}};

template <class E, size_t N>
bool ReadChoice(JsonObjectReader& reader, std::string_view key, const std::pair<std::string_view, E> (&names)[N],
                E& out) {
    std::string text;
    // Read is false both for an absent key and for a fault. An absent key leaves ok() true, so
    // `out` keeps its default and the choice succeeds.
    if (!reader.Read(key, text)) return reader.ok();
    std::string known;
    for (const auto& [name, value] : names) {
        if (name == text) {
            out = value;
            return true;
        }
        // The list is complete only when no name matched, for example "none, hold, loop".
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    reader.Fail(reader.PointerOf(key), "expected one of: " + known);
    return false;
}

std::string Item(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }
} // namespace

TimelineReader::TimelineReader(std::string file) { error_.file = std::move(file); }

std::shared_ptr<const TimelineAsset> TimelineReader::Read(const nlohmann::json& json, const std::string& name) {
    JsonObjectReader root(json, "", error_);
    auto timeline = std::make_shared<TimelineAsset>();
    timeline->name = name;
    root.Read("duration", timeline->declaredDuration);
    // The default of -1 stands for an undeclared duration, so a negative number written in the
    // file has to be refused or it would pass for an absent one.
    if (root.ok() && json.contains("duration") && timeline->declaredDuration < 0)
        root.Fail("/duration", "must not be negative");
    if (!ReadChoice(root, "wrap", kWraps, timeline->wrap)) return nullptr;
    const nlohmann::json* tracks = root.List("tracks", true);
    for (size_t i = 0; tracks && i < tracks->size(); ++i) {
        JsonObjectReader trackReader((*tracks)[i], Item("/tracks", i), error_);
        TimelineTrack track;
        if (!trackReader.Read("name", track.name, true) ||
            !ReadChoice(trackReader, "postPlayback", kPostPlaybacks, track.postPlayback))
            return nullptr;
        bool duplicate = std::any_of(timeline->tracks.begin(), timeline->tracks.end(),
                                     [&](const TimelineTrack& t) { return t.name == track.name; });
        // No return is needed: after the fault List gives null, the clip loop is skipped and the
        // track's Finish returns false.
        if (duplicate) trackReader.Fail(trackReader.PointerOf("name"), "a track named '" + track.name + "' exists already");
        const nlohmann::json* clips = trackReader.List("clips", true);
        for (size_t c = 0; clips && c < clips->size(); ++c) {
            JsonObjectReader clipReader((*clips)[c], Item(trackReader.PointerOf("clips"), c), error_);
            TimelineClip clip;
            clipReader.Read("start", clip.start, true);
            clipReader.Read("end", clip.end, true);
            // Empty spans are refused as well: start 1 with end 1 fails with the pointer of that
            // clip, such as /tracks/0/clips/2. Overlapping clips are accepted.
            if (clipReader.ok() && (clip.start < 0 || clip.end <= clip.start))
                clipReader.Fail(clipReader.pointer(), "needs 0 <= start < end");
            if (!clipReader.Finish({"start", "end"})) return nullptr;
            track.clips.push_back(clip);
        }
        if (!trackReader.Finish({"name", "postPlayback", "clips"})) return nullptr;
        timeline->tracks.push_back(std::move(track));
    }
    // Also catches a missing or mistyped "tracks", which skipped the loop above; an empty list is
    // valid.
    if (!root.Finish({"duration", "wrap", "tracks"})) return nullptr;
    return timeline;
}

} // namespace qv
