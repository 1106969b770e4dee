#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

class GameManager;

// The year of the level in play, kept on screen beside the board (each level is a year of the
// colony): the text label on the same object reads `prefix` + the level's name + `suffix`, or
// "???" for a warp level, a pack level or a level named so. Hidden while no level is prepared
// and while the options panel is open.
class LevelYearLabel : public qv::Component {
public:
    std::string prefix = "YEAR  ";
    std::string suffix;
    // The label's colour on a winter stage, whose snow is as light as the usual colour.
    qv::Color snowColor{0.165f, 0.125f, 0.149f, 1.0f};

    // What the label reads for the level the controller has prepared ("" for none).
    std::string TextFor(const GameManager& gm) const;

    void Start() override;
    void LateUpdate() override;

private:
    qv::Color usualColor_ = qv::Color::white();
};
