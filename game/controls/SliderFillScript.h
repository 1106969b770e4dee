#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UiImage;
}

// A short white flash on a slider's fill image, called from the interface.
class SliderFillScript : public qv::Component {
public:
    qv::Ref<qv::UiImage> imageScript;
    float mix = 0;

    // `mix` rises to 0.6 in 0.08 s (ease-out sine) and falls to 0 in 0.72 s (ease-in sine); the
    // image shows its own colour mixed that far towards white.
    void FlashSlider();

    void Start() override;

private:
    void Apply();

    qv::Color ownColor_ = qv::Color::white();
};
