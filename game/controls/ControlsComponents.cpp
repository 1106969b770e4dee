/*
 * Maps the names used in content files to the C++ components and to their members. Each
 * registration pairs a component name with its type and, where the component has fields to fill, a
 * callable that gets the component and a FieldReader. The reader method picked for a field decides
 * how its value is looked up: as an object, a component, a template, an asset or a plain value.
 * The small helper above Register turns one shared name into a whole list of animation frames. No
 * state is kept here; the result lives in the registry passed in.
 */
#include "game/controls/ControlsComponents.h"

#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "game/controls/AlternativeNavigation.h"
#include "game/controls/BoxController.h"
#include "game/controls/CameraFit.h"
#include "game/controls/ControlsPanel.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/FlareScript.h"
#include "game/controls/GroundFill.h"
#include "game/controls/InputHandler.h"
#include "game/controls/IsOverUI.h"
#include "game/controls/MenuCursor.h"
#include "game/controls/RestartButtonHook.h"
#include "game/controls/TowerBox.h"
#include "game/controls/TowerSpawnerPro.h"

namespace {

// Animation frames by the name they share: "belt" names belt_0, belt_1, ...
std::optional<std::vector<const qv::Sprite*>> Frames(std::string_view name) {
    // FindFrames answers an empty list for a name that matches nothing. That becomes nullopt, so
    // the reader is told that the lookup failed instead of being handed an animation without
    // frames.
    std::vector<const qv::Sprite*> frames = qv::SpriteAtlas::Current().FindFrames(name);
    if (frames.empty()) return std::nullopt;
    return frames;
}

} // namespace

// The quoted names are what the content files spell out, so renaming one here without changing the
// files breaks the link between them. Renaming a C++ member alone is harmless, as long as the
// string beside it stays.
void ControlsComponents::Register(qv::ComponentRegistry& r) {
    r.Register<BoxController>("BoxController", [](BoxController& c, qv::FieldReader& f) {
        f.ReadObjectRef("slots", c.slots);
        f.ReadComponentRef("beltRenderer", c.beltRenderer);
        // Frames does the lookup in place of the usual asset search, since one name here stands
        // for several sprites. The belt animation is marked optional, and the last argument is the
        // wording for this kind of asset.
        f.ReadAsset("beltFrames", c.beltFrames, Frames, qv::FieldPresence::Optional, "sprite animation");
        f.Read("frameDuration", c.frameDuration);
        f.ReadTemplate("boxPrefab", c.boxPrefab);
    });
    r.Register<TowerBox>("TowerBox", [](TowerBox& c, qv::FieldReader& f) {
        f.ReadAsset("towerArc_0", c.towerArc_0);
        f.ReadAsset("towerUp_1", c.towerUp_1);
        f.ReadAsset("towerSide_2", c.towerSide_2);
        f.ReadAsset("towerHorizontal_3", c.towerHorizontal_3);
        f.ReadAsset("towerVertical_4", c.towerVertical_4);
        f.ReadAsset("towerBomb_5", c.towerBomb_5);
        f.ReadAsset("towerHouse_6", c.towerHouse_6);
    });
    r.Register<EventTriggerProxy>("EventTriggerProxy", [](EventTriggerProxy& c, qv::FieldReader& f) {
        f.ReadComponentRef("towerImage", c.towerImage);
        f.ReadComponentRef("gateSpriteFilled", c.gateSpriteFilled);
        f.Read("timeToShake", c.timeToShake);
        f.ReadObjectRef("flareObject", c.flareObject);
        f.Read("repeatToDisable", c.repeatToDisable);
    });
    r.Register<TowerSpawnerPro>("TowerSpawnerPro", [](TowerSpawnerPro& c, qv::FieldReader& f) {
        f.ReadTemplate("towerPrefabs", c.towerPrefabs);
        f.ReadTemplate("towerExplosion", c.towerExplosion);
        f.ReadTemplate("towerDust", c.towerDust);
        f.ReadTemplate("towerPump", c.towerPump);
        f.ReadComponentRef("isOverUI", c.isOverUI);
        f.Read("towerGuiSorting", c.towerGuiSorting);
        f.Read("towerPlacementSqueezeStrength", c.towerPlacementSqueezeStrength);
    });
    // Registered by name alone: no field of this component is filled from content.
    r.Register<IsOverUI>("IsOverUI");
    r.Register<InputHandler>("InputHandler", [](InputHandler& c, qv::FieldReader& f) {
        f.ReadObjectRef("cursor", c.cursor);
        f.ReadObjectRef("firstSelectedOptions", c.firstSelectedOptions);
        f.ReadComponentRef("firstSelectedLevelSelect", c.firstSelectedLevelSelect);
    });
    r.Register<AlternativeNavigation>("AlternativeNavigation", [](AlternativeNavigation& c, qv::FieldReader& f) {
        f.ReadComponentRef("alternativeUp", c.alternativeUp);
        f.ReadComponentRef("alternativeDown", c.alternativeDown);
        f.ReadComponentRef("alternativeLeft", c.alternativeLeft);
        f.ReadComponentRef("alternativeRight", c.alternativeRight);
    });
    r.Register<ControlsPanel>("ControlsPanel", [](ControlsPanel& c, qv::FieldReader& f) {
        f.ReadObjectRef("openButton", c.openButton);
        f.ReadObjectRef("panel", c.panel);
        f.ReadObjectRef("covered", c.covered);
        f.ReadObjectRef("rows", c.rows);
        f.ReadObjectRef("titleText", c.titleText);
        f.ReadObjectRef("hintText", c.hintText);
        f.ReadObjectRef("resetButton", c.resetButton);
        f.ReadObjectRef("closeButton", c.closeButton);
        f.ReadAsset("rowSprite", c.rowSprite);
        f.ReadAsset("waitingSprite", c.waitingSprite);
    });
    r.Register<MenuCursor>("MenuCursor", [](MenuCursor& c, qv::FieldReader& f) { f.Read("padding", c.padding); });
    r.Register<CameraFit>("CameraFit", [](CameraFit& c, qv::FieldReader& f) {
        // The rectangle is written in content as two vectors, a corner and a size, while the
        // component keeps one. Both start from the component's own values, so a vector the reader
        // leaves untouched keeps its default when the rectangle is put together again. A
        // contentMin of (-4, -3) with a contentSize of (8, 6) gives {-4, -3, 8, 6}.
        qv::Vec2 min{c.content.x, c.content.y}, size{c.content.width, c.content.height};
        f.Read("contentMin", min);
        f.Read("contentSize", size);
        c.content = {min.x, min.y, size.x, size.y};
        f.Read("artPixelsPerUnit", c.artPixelsPerUnit);
        f.Read("wholePixels", c.wholePixels);
    });
    r.Register<RestartButtonHook>("RestartButtonHook");
    r.Register<GroundFill>("GroundFill");
    r.Register<FlareScript>("FlareScript", [](FlareScript& c, qv::FieldReader& f) {
        f.Read("isEnabled", c.isEnabled);
        f.Read("timeBetween", c.timeBetween);
        f.Read("moveTime", c.moveTime);
        f.Read("moveYBy", c.moveYBy);
        f.ReadComponentRef("flash", c.flash);
    });
}
