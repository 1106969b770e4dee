#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}

// The rocket house of the level before the fake ending: when the level is won its exhaust fires
// and its shadow on the ground goes.
class RocketScript : public qv::Component {
public:
    qv::Ref<qv::GameObject> exhaust;
    qv::Ref<qv::GameObject> shadow;

    void Power();
};
