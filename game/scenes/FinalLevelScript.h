#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Stoney;

// The final level's secret ending: its four statues light for the easter stones found in the
// campaign, and once all four are lit the final switch raises the hidden structure, the screen
// goes white and the end screen follows.
class FinalLevelScript : public qv::Component {
public:
    static constexpr int STATUES = 4;
    static constexpr float RISE_TIME = 3.5f;
    static constexpr float DONE_SOUND_DELAY = 1.5f;
    static constexpr float WHITE_TIME = 2.0f;
    // How the hidden structure lies until it rises (degrees about the view axis).
    static constexpr float HIDDEN_TURN = 180.0f;

    std::vector<qv::Ref<Stoney>> ss;
    qv::Ref<qv::GameObject> underworld;
    bool allDone = false;

    void GoPlay();

    void Start() override;

private:
    void Risen();
    bool playing_ = false;
};
