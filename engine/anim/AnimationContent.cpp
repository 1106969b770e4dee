/*
 * Reads the fields of the two animation components from content and registers a reader for each
 * under its type name. A reader runs in more than one pass: assets and track names go onto the
 * component in the Applying pass, and the timeline's target objects in the later Linking pass.
 * What one pass hands to the next lives on the component, not in the reader's locals.
 */
#include "engine/anim/AnimationContent.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace qv {

namespace {

void ReadAnimator(Animator& c, FieldReader& f) {
    auto controller = c.controller();
    f.ReadAsset(
        "controller", controller,
        [](std::string_view name) { return AnimationLibrary::Current().FindController(std::string(name)); },
        FieldPresence::Optional, "animator controller");
    f.Read("speed", c.speed);
    f.Read("useUnscaledTime", c.useUnscaledTime);
    // With no controller read, the component is left as it is; SetController with null would clear
    // its layers.
    if (f.pass() == FieldReader::Pass::Applying && controller) c.SetController(controller);
}

void ReadTimelinePlayer(TimelinePlayer& c, FieldReader& f) {
    auto timeline = c.timeline();
    f.ReadAsset(
        "timeline", timeline,
        [](std::string_view name) { return AnimationLibrary::Current().FindTimeline(std::string(name)); },
        FieldPresence::Optional, "timeline");
    f.Read("playOnAwake", c.playOnAwake);
    std::vector<std::string> tracks;
    f.Read("tracks", tracks);
    std::vector<Ref<GameObject>> targets;
    f.ReadObjectRef("targets", targets);
    if (f.pass() == FieldReader::Pass::Applying) {
        if (timeline) c.SetTimeline(timeline);
        // Names now, objects once the whole tree exists.
        for (const std::string& track : tracks) c.Bind(track, nullptr);
    }
    if (f.pass() == FieldReader::Pass::Linking) {
        // Taken back from the component, where the Applying pass put them. Name i gets target i,
        // so with three names and two targets the third is not bound here.
        std::vector<std::string> names = c.boundTracks();
        if (names.size() != targets.size())
            Log::Warning("TimelinePlayer on '" + c.gameObject().name + "': " + std::to_string(names.size()) +
                         " tracks but " + std::to_string(targets.size()) + " targets");
        for (size_t i = 0; i < names.size() && i < targets.size(); ++i) c.Bind(names[i], targets[i].get());
    }
}

} // namespace

void AnimationContent::RegisterComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator", ReadAnimator);
    registry.Register<TimelinePlayer>("TimelinePlayer", ReadTimelinePlayer);
}

} // namespace qv
