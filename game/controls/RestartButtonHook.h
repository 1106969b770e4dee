#pragma once

#include "engine/core/Component.h"

// Ties the restart button to the level controller: a click undoes one turn, a press starts the
// hold that restarts the level, the release ends it. Sits on the button's object, beside its
// button and event trigger.
class RestartButtonHook : public qv::Component {
public:
    void Start() override;

private:
    bool wired_ = false;
};
