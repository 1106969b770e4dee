#pragma once

#include "engine/core/Component.h"

// An easter stone of the full edition: it lights up the first time energy or water reaches it,
// and that find is recorded for the level; a stone found on an earlier visit starts lit.
class Stoney : public qv::Component {
public:
    bool activated = false;
    bool isStarted = false;

    void Start() override;
    void PowerUp();
    // The stone shows lit: its animator's "powered".
    void LightUp();
};
