#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the worms work.
class Worm : public qv::Component {
public:
    int turnOrder = 0;
    int moveCount = 2;

    void OnBombed();
    void OnUndoBombed();
};
