#pragma once

namespace qv {

class ComponentRegistry;

// Makes the animation module usable from content: registers Animator (fields "controller",
// the name of animators/NAME.json; "speed"; "useUnscaledTime") and TimelinePlayer (fields
// "timeline", the name of timelines/NAME.json; "playOnAwake"; "tracks", track names, and
// "targets", the child paths of the objects bound to them, in the same order).
class AnimationContent {
public:
    static void RegisterComponents(ComponentRegistry& registry);
};

} // namespace qv
