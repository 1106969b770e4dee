#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/RenderQueue.h"

namespace qv {

class SortingLayers;

// The context a drawable collects into.
struct CollectContext {
    RenderQueue& queue;
    const SortingLayers& layers;
    Vec2 screenSize; // pixels
};

// A component that puts things on screen: sprite renderers, particle systems, the screen
// transition and the interface's canvases. Each frame the renderer asks every active, enabled
// drawable to add its draw commands, then draws them all sorted together.
class Drawable : public Component {
public:
    virtual void Collect(CollectContext& context) = 0;
};

} // namespace qv
