#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace qv {

// A full-screen wipe drawn over everything ("overEverything" by default), driven by two
// material properties:
//   _Cutoff (0 to 1): how far the wipe has gone. The screen is cut into square cells of
//     `cellPixels` screen pixels; each cell grows from its centre into a full square as the
//     cutoff passes its place on the diagonal from the top-left to the bottom-right corner.
//     0 covers nothing, 1 covers the whole screen, 0.5 covers the upper-left half.
//   _Fade (0 to 1): the covering colour's opacity (1 by default).
// Tweens drive it with material().SetFloat("_Cutoff", v).
class ScreenTransition : public Drawable {
public:
    Color color = Color::FromRgba8(0x1d, 0x17, 0x1c);
    float cellPixels = 40;
    std::string sortingLayerName = "overEverything";
    int sortingOrder = 1000;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    // The squares that cover a screen of `screenSize` at this cutoff (screen pixels).
    static std::vector<Rect> CoveredCells(Vec2 screenSize, float cutoff, float cellPixels);

    void Collect(CollectContext& context) override;

private:
    Material material_{"Transition"};
};

} // namespace qv
