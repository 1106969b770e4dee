#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/SequenceHandle.h"

namespace qv {
class Material;
class SpriteRenderer;
class UiImage;
}

// The glint that runs over a button: every `timeBetween` seconds (counted at nine tenths of the
// frame time) it slides down by `moveYBy`, jumps back and flashes. Each activation allows
// MAX_GLINTS glints, so a button that waits long stops drawing the eye.
//
// On a sprite (a sprite renderer on the flare's object or a parent) the flash is "_FlashMix" of
// that renderer's material; on an interface image it is the alpha of the `flash` image.
class FlareScript : public qv::Component {
public:
    static constexpr int MAX_GLINTS = 14;
    static constexpr float COUNTDOWN_RATE = 0.9f;

    bool isEnabled = true;
    float timeBetween = 1;
    float moveTime = 0.7f;
    float moveYBy = -0.7f;
    qv::Ref<qv::UiImage> flash;
    bool isImage = false;

    qv::Vec3 cachedPosition;
    int repeatTimer = 0;
    float timeToMove = 0;
    float mix = 0;

    // One glint: the slide, the jump back and the flash.
    void MoveFlare();
    // The material whose "_FlashMix" the glint writes (sprite case), or none.
    qv::Material* targetMaterial() const;
    bool IsGlinting() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void WriteFlash(float value);
    void KillGlints();

    qv::Ref<qv::SpriteRenderer> target_;
    // A glint's flash may still fade while the next one slides, so each runs on its own.
    std::vector<qv::SequenceHandle> glints_;
};
