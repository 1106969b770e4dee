#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Selectable;
}

// Where keyboard and controller navigation goes from this menu button when the interface finds
// no neighbour in a direction: the first entry of that direction's list that is active.
class AlternativeNavigation : public qv::Component {
public:
    std::vector<qv::Ref<qv::Selectable>> alternativeUp;
    std::vector<qv::Ref<qv::Selectable>> alternativeDown;
    std::vector<qv::Ref<qv::Selectable>> alternativeLeft;
    std::vector<qv::Ref<qv::Selectable>> alternativeRight;
};
