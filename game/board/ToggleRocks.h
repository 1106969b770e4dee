#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class SpriteRenderer;
}

// A switchable rock: it blocks its tile and then lets it free, flipping once per turn (and back
// once per undo). While it blocks its object is tagged "Blocker", so the tile counts as blocked;
// its animator's "on" shows it raised.
class ToggleRocks : public qv::Component {
public:
    // Whether the rock blocks now; set on the rock for the level's start.
    bool areBlocking = true;
    qv::Ref<qv::SpriteRenderer> renderer;

    void Start() override;
    void SetBlocking(bool shouldBlock);
    // Flips the rock; a visible rock grinds as it moves.
    void ToggleState();
    // Hidden while a tower stands on its tile, shown again when the tower is taken back.
    void Hide();
    void Show();
};
