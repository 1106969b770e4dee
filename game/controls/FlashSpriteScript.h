#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class SpriteRenderer;
}

// Blinks a set of sprites between their normal colour and a flash colour (or between shown and
// hidden), a given number of times or without end.
class FlashSpriteScript : public qv::Component {
public:
    std::vector<qv::Ref<qv::SpriteRenderer>> sprites;
    float onDuration = 0.5f;
    float offDuration = 0.5f;
    qv::Color baseColor = qv::Color::white();
    qv::Color flashColor{1, 0, 0, 1};
    // -1: without end.
    int times = -1;
    bool useDisable = false;
    bool enableOnStart = false;
    bool flashEnabled = false;

    void enable();
    void disable();

    void Start() override;

private:
    qv::Routine Blink(int count);
    void ShowFlash(bool flash);

    qv::RoutineHandle running_{};
};
