#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the special-pieces work (switchable rocks flip every turn).
class ToggleRocks : public qv::Component {
public:
    // Whether the rock blocks at the level's start; it is tagged "Blocker" while it blocks.
    bool blocking = true;

    void Awake() override;
    // Hidden while a tower stands on its tile, shown again when the tower is taken back.
    void Hide();
    void Show();
};
