/*
 * Ties the type names used in content to component classes and, where a reader is given, fills
 * their public fields from named entries. Plain values go through Read, assets through ReadAsset,
 * and links through ReadComponentRef or ReadObjectRef. The strings are keys into the content:
 * renaming a C++ field can leave its string alone, but changing a string means changing the
 * content too.
 */
#include "game/controls/ScreenEffectsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiImage.h"
#include "game/board/SnowEffectController.h"
#include "game/controls/CameraResize.h"
#include "game/controls/FlashSpriteScript.h"
#include "game/controls/FullScreenTintScript.h"
#include "game/controls/FullScreenTransition.h"
#include "game/controls/ReducedFlashingSwitch.h"
#include "game/controls/SliderFillScript.h"

void ScreenEffectsComponents::Register(qv::ComponentRegistry& r) {
    r.Register<FullScreenTintScript>("FullScreenTintScript");
    r.Register<FullScreenTransition>("FullScreenTransition");
    r.Register<FlashSpriteScript>("FlashSpriteScript", [](FlashSpriteScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("sprites", c.sprites);
        f.Read("onDuration", c.onDuration);
        f.Read("offDuration", c.offDuration);
        f.Read("baseColor", c.baseColor);
        f.Read("flashColor", c.flashColor);
        f.Read("times", c.times);
        f.Read("useDisable", c.useDisable);
        f.Read("enableOnStart", c.enableOnStart);
    });
    // `mix` is not read, because FlashSlider drives it while the game runs.
    r.Register<SliderFillScript>("SliderFillScript", [](SliderFillScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("imageScript", c.imageScript);
    });
    // The two component links may stay unset, as Start then looks for them on the switch's own
    // object. The two sprites have no such fallback.
    r.Register<ReducedFlashingSwitch>("ReducedFlashingSwitch", [](ReducedFlashingSwitch& c, qv::FieldReader& f) {
        f.ReadAsset("full", c.full);
        f.ReadAsset("reduced", c.reduced);
        f.ReadComponentRef("button", c.button);
        f.ReadComponentRef("buttonBackground", c.buttonBackground);
    });
    r.Register<SnowEffectController>("SnowEffectController", [](SnowEffectController& c, qv::FieldReader& f) {
        f.ReadComponentRef("snow", c.snow);
        f.Read("sizeMultiplier", c.sizeMultiplier);
    });
    r.Register<CameraResize>("CameraResize", [](CameraResize& c, qv::FieldReader& f) {
        f.Read("orthoSize", c.orthoSize);
        f.Read("width", c.width);
        f.Read("height", c.height);
        f.ReadComponentRef("guiCanvas", c.guiCanvas);
        f.ReadObjectRef("notchMask", c.notchMask);
        f.ReadObjectRef("leftPanel", c.leftPanel);
    });
}
