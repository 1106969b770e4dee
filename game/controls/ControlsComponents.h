#pragma once

namespace qv {
class ComponentRegistry;
}

// Makes the tray's, the tower button's and the drag controller's components known to content
// files (templates and scenes), with their fields.
class ControlsComponents {
public:
    static void Register(qv::ComponentRegistry& registry);
};
