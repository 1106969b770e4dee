#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The badge of a won warp level: it pops up in the middle of the screen, swells, then drops
// away and hides. The level controller shows its object and calls Do on the win.
class WarpZoneDoneAnimScript : public qv::Component {
public:
    // Starts the badge's run from the beginning.
    void Do();

private:
    qv::Routine Run();
};
