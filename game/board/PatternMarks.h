#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
struct Sprite;
}

// Small arrows round a piece, one for each cell of its pattern, pointing from the piece
// towards that cell: a mine shows where it fires before it fires. Made once, when first
// active, from the pattern of the tower component on the same object (a level file may
// have given the piece its own pattern by then).
class PatternMarks : public qv::Component {
public:
    // An arrow that points right (+x); each mark is this sprite turned towards its cell.
    const qv::Sprite* mark = nullptr;
    // Distance from the piece to a mark, in world units (a tile is 1.2).
    float reach = 0.44f;
    std::string sortingLayerName = "Buildings";
    int sortingOrder = 2;
    qv::Color color = qv::Color::white();

    std::vector<qv::Ref<qv::GameObject>> marks;

    void Start() override { Build(); }
    // Makes the marks anew for the current pattern.
    void Build();
};
