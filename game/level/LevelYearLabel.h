#pragma once

#include <string>

#include "engine/core/Component.h"

class GameManager;

// The year of the level in play, kept on screen beside the board (each level is a year of the
// colony): the text label on the same object reads `prefix` + the level's name + `suffix`, or
// "???" for a warp level, a pack level or a level named so. Hidden while no level is prepared and
// while the options panel is out.
class LevelYearLabel : public qv::Component {
public:
    std::string prefix = "YEAR  ";
    std::string suffix;

    // What the label reads for the level the controller has prepared ("" for none).
    std::string TextFor(const GameManager& gm) const;

    void LateUpdate() override;
};
