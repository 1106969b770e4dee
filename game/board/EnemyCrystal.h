#pragma once

#include "engine/core/Component.h"

// Placeholder: filled by the special-pieces work; the board only recognises it.
class EnemyCrystal : public qv::Component {
};
