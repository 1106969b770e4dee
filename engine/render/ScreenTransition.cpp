/*
 * Turns the material's cutoff and fade into a grid of solid squares queued in screen space.
 * Collect reads both properties afresh at each call, so a tween only has to set them; CoveredCells
 * is pure geometry.
 */
#include "engine/render/ScreenTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SortingLayers.h"

namespace qv {
namespace {

// How much of the diagonal a cell takes to grow from nothing to a full square: a wider band
// makes a softer, more dissolving edge.
constexpr float kGrowBand = 0.25f;

} // namespace

std::vector<Rect> ScreenTransition::CoveredCells(Vec2 screen, float cutoff, float cellPixels) {
    std::vector<Rect> cells;
    if (cutoff <= 0 || screen.x <= 0 || screen.y <= 0) return cells;
    // At least one pixel, so the divisions below never meet zero.
    cellPixels = std::max(cellPixels, 1.0f);
    int columns = static_cast<int>(std::ceil(screen.x / cellPixels));
    int rows = static_cast<int>(std::ceil(screen.y / cellPixels));
    // Stretched past 1 so that cells near the far corner can finish growing as the cutoff reaches
    // 1.
    float reach = std::min(cutoff, 1.0f) * (1 + kGrowBand);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            float x = column * cellPixels;
            float y = row * cellPixels;
            float place = ((x + cellPixels / 2) / screen.x + (y + cellPixels / 2) / screen.y) / 2;
            // At cutoff 0.5 the reach is 0.625: cells up to place 0.375 are full, those from 0.625
            // on are absent, and one at 0.5 is half grown, a 20-pixel square in a 40-pixel cell.
            float grown = std::clamp((reach - place) / kGrowBand, 0.0f, 1.0f);
            if (grown <= 0) continue;
            if (grown >= 1) {
                cells.push_back({x, y, cellPixels, cellPixels});
                continue;
            }
            // Whole pixels keep the squares crisp.
            float side = std::max(1.0f, std::round(cellPixels * grown));
            // An odd remainder goes to the right and bottom: side 21 in a cell of 40 is inset by
            // 9.
            float inset = std::floor((cellPixels - side) / 2);
            cells.push_back({x + inset, y + inset, side, side});
        }
    }
    return cells;
}

void ScreenTransition::Collect(CollectContext& context) {
    float fade = std::clamp(material_.GetFloat("_Fade", 1), 0.0f, 1.0f);
    float cutoff = material_.GetFloat("_Cutoff", 0);
    if (fade <= 0 || cutoff <= 0) return;
    SortKey key{context.layers.IndexOf(sortingLayerName), sortingOrder, 0};
    Color covering = color;
    covering.a *= fade;
    for (const Rect& cell : CoveredCells(context.screenSize, cutoff, cellPixels)) {
        DrawCommand command;
        command.space = DrawSpace::Screen;
        command.rect = cell;
        command.color = covering;
        context.queue.Add(key, std::move(command));
    }
}

} // namespace qv
