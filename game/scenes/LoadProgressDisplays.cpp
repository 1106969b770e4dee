/*
 * Connects the loader's progress reports to a slider and a text label, and spins a circle
 * independently of them. Each display finds its own widget in Start and then registers a callback
 * with the loader, which calls it with a value whenever progress is set. Without a widget or a
 * loader, an error is logged and the display is not updated.
 */
#include "game/scenes/LoadProgressDisplays.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/ChangeSceneAsync.h"

namespace {

// Subscribes `receive` to the loader anywhere in the scene; false (logged) when there is none.
template <class Receive>
bool Subscribe(Receive receive) {
    auto* loader = qv::GameObject::FindObjectOfType<ChangeSceneAsync>();
    if (!loader) {
        qv::Log::Error("Missing ChangeSceneAsync component!");
        return false;
    }
    loader->onProgress.push_back(receive);
    return true;
}

} // namespace

void UpdateLoadPercentSlider::Start() {
    slider = gameObject().GetComponent<qv::Slider>();
    if (!slider) {
        qv::Log::Error("Missing Slider component!");
        return;
    }
    // The loader keeps the callback and nothing here removes it, so it holds a Ref and checks it
    // before use, not a bare this.
    qv::Ref<UpdateLoadPercentSlider> self(this);
    Subscribe([self](float v) {
        if (self) self->UpdateSlider(v);
    });
}

void UpdateLoadPercentSlider::UpdateSlider(float value) {
    if (slider) slider->SetValue(value);
}

// The cast drops the fraction: 0.5 gives "LOADED 50%", and 0.996 gives 99, not 100.
std::string UpdateLoadPercentText::TextFor(float value) {
    return "LOADED " + std::to_string(static_cast<int>(value * 100.0f)) + "%";
}

void UpdateLoadPercentText::Start() {
    text = gameObject().GetComponent<qv::Text>();
    if (!text) {
        qv::Log::Error("Missing Text component!");
        return;
    }
    qv::Ref<UpdateLoadPercentText> self(this);
    Subscribe([self](float v) {
        if (self) self->UpdateText(v);
    });
}

void UpdateLoadPercentText::UpdateText(float value) {
    if (!text) return;
    const std::string line = TextFor(value);
    text->SetText(line);
    qv::Log::Info(line);
}

void LoadingCircle::Start() {
    if (progress) rectComponent = progress->GetComponent<qv::RectTransform>();
}

void LoadingCircle::Update() {
    if (!progress) return;
    qv::Transform& spun = progress->transform();
    // The turn is scaled by frame time so the speed does not depend on the frame rate: at 200
    // degrees a second, a 0.02-second frame adds 4 degrees.
    spun.SetLocalRotation(spun.localRotation() *
                          qv::Quaternion::AngleAxis(rotateSpeed * qv::Time::deltaTime(), {0, 0, 1}));
}
