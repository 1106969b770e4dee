#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Text;
}

// The options' reset button: it resets all progress only when clicked `requiredClicks` + 1
// times, each click within `resetClicksTime` of the one before, counting down on its label
// ("3", "2", "1"); a slower click sequence starts over.
class ResetProgressScript : public qv::Component {
public:
    qv::Ref<qv::Text> buttonText;
    int requiredClicks = 3;
    int clickCount = 0;
    float resetClicksTime = 1.5f;
    float resetClicksTimer = 0;

    // The label's text while no countdown runs.
    static const char* ResetProgressText();

    void ResetProgress();

    void OnEnable() override;
    void Update() override;

private:
    void StartOver();
};
