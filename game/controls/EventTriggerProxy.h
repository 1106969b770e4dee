#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/TweenHandle.h"
#include "game/controls/Squeeze.h"
#include "game/level/PlaceTower.h"

namespace qv {
class Button;
class GameObject;
class SpriteRenderer;
class UiImage;
struct ObjectTemplate;
struct PointerEventData;
}
class Tile;
class TowerSpawnerPro;

// The tower button at the tray's gate. It shows the tower the player may take next, turns a
// press into the start of a drag and the release into a drop. A cover lies over it while no
// tower may be taken and flies off with a flash when one becomes available; while a tower
// waits, the button shakes now and then and shows a flare.
//
// On touch devices a lifted finger does not drop at once: the drop waits 0.2 s, and a touch
// near the lift point within that time picks the drag up again.
class EventTriggerProxy : public qv::Component {
public:
    static constexpr float DROP_CONFIRM_TIME = 0.2f;
    static constexpr float REGRAB_DISTANCE = 0.5f;

    // Whether the device is a TV box; none on other platforms. A TV box has no touch screen, so
    // its drops are placed at once as on a desktop.
    static std::function<bool()> isAndroidOrFireTv;

    qv::Ref<TowerSpawnerPro> towerSpawnerPro;
    qv::Ref<qv::UiImage> towerImage;
    qv::Ref<qv::SpriteRenderer> gateSpriteFilled;
    float timeToShake = 2.8f;
    qv::Ref<qv::GameObject> flareObject;
    int towerOrderId = 0;
    bool locked = true;
    qv::Vec3 gateSpritePos{};
    const qv::ObjectTemplate* towerPrefab = nullptr;
    float timeToShakeLeft = 0;
    float mix = 0;
    bool drag = false;
    bool drop = false;
    float dropTime = 0;
    qv::Vec3 dropPos{};
    int repeatToDisable = 12;

    void Start() override;
    void Update() override;

    // Offers a tower (or none); with `flash` the cover flashes as the picture appears.
    void SetTowerPrefab(const qv::ObjectTemplate* prefab, int towerOrderId, bool flash);
    // The press: true only when a drag was started. Navigation calls it with no event data.
    bool PickTower(const qv::PointerEventData* data);
    // The release.
    void PlaceTower(const qv::PointerEventData& data);
    // Confirms the drop; with `forceReturn` the tower goes back instead of being built.
    void PlaceTower(bool forceReturn);
    // Drops the dragged tower on `tile` rather than under the pointer: the move command's drop.
    PlaceRefusal PlaceTowerOn(Tile* tile);
    // Makes the picture and the button usable again.
    void ReturnTower();
    // Opens the cover (with its flash and flight) / closes it (with a squeeze).
    void Unlock();
    void Lock();
    // ReturnTower, then Lock.
    void Reset();
    // The per-level fields back to their start values.
    void Restart();
    void ShowFlare(bool show);
    // On a touch device: whether the first touch is down.
    bool IsTouching() const;

    // The button component whose enabled flag gates presses.
    qv::Button* ButtonComponent() const;

    // Whether a lifted finger waits for the drop confirmation: touch devices that are not TV boxes.
    static bool TouchConfirmsDrop();

private:
    void WriteCoverMix();
    // A tween of `mix`, the cover's flash, written to its material as it goes.
    qv::TweenHandle MixTween(float end, float duration);
    void ShowOffered();
    bool wired_ = false;
    qv::Vec3 coverScale_{1, 1, 1};
    Squeeze::Handles coverSqueeze_;
    qv::TweenHandle shake_;
};
