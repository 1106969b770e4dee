#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class RectTransform;
class Slider;
class Text;
}
class ChangeSceneAsync;

// The loader's progress bar: the slider on the same object follows the load.
class UpdateLoadPercentSlider : public qv::Component {
public:
    void UpdateSlider(float value);
    void Start() override;

private:
    qv::Ref<qv::Slider> slider;
};

// The loader's "LOADED n%" line on the text label of the same object.
class UpdateLoadPercentText : public qv::Component {
public:
    static std::string TextFor(float value);
    void UpdateText(float value);
    void Start() override;

private:
    qv::Ref<qv::Text> text;
};

// Spins `progress` about the axis facing the viewer, `rotateSpeed` degrees a second.
class LoadingCircle : public qv::Component {
public:
    qv::Ref<qv::GameObject> progress;
    float rotateSpeed = 200;

    void Start() override;
    void Update() override;

private:
    qv::Ref<qv::RectTransform> rectComponent;
};
