#pragma once

#include "engine/core/Component.h"

// The rating scene between levels: there is no store review to ask for on this platform, so it
// only goes on to the next level, on the place action or a tap on its "continue" sign.
class RateMeScript : public qv::Component {
public:
    void GoNext();

    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;
};
