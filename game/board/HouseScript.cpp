/*
 * Shows how far a house is supplied and holds whether it is powered. Start makes a marker for each
 * required unit, up to three. After that there are two routes: UpdateResources takes a unit and
 * works out markers and power itself, while ShowDelivery and ShowUnits display a result their
 * caller has already settled. Both routes end by copying the units to lastResources and clearing
 * the pending flag. MapFinishedTween closes the show with a bubble and shrinks the markers away,
 * on a delay shared by the houses.
 */
#include "game/board/HouseScript.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSounds.h"
#include "game/board/MineScript.h"
#include "game/board/RocketScript.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

// Shared by all houses: MapFinishedTween adds to it for each marker, so the next house carries on
// where the last one stopped. The Start of any house puts it back to 0.
float HouseScript::currentMarkerDelay = 0;
float HouseScript::currentFirstMarkerDelay = 0;

namespace {

enum class MarkerSprite { PowerOff, PowerOn, WaterOff, WaterOn };

// The level controller supplies the sprite names, and the fixed ones serve while there is no
// controller. MarkerState compares sprites found here, so the lit and unlit names must lead to
// different sprites.
const qv::Sprite* MarkerLook(MarkerSprite s) {
    const GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    std::string name;
    switch (s) {
    case MarkerSprite::PowerOff: name = gm ? gm->powerOff : "marker_power_off"; break;
    case MarkerSprite::PowerOn: name = gm ? gm->powerOn : "marker_power_on"; break;
    case MarkerSprite::WaterOff: name = gm ? gm->waterOff : "marker_water_off"; break;
    case MarkerSprite::WaterOn: name = gm ? gm->waterOn : "marker_water_on"; break;
    }
    return qv::SpriteAtlas::Current().Find(name);
}

// The level named as the one before the fake ending is the one being played.
bool IsLevelBeforeFakeEnd() {
    App* app = App::Inst();
    if (!app || !GameManager::instance) return false;
    LevelData* before = app->levelBeforeFakeEnd();
    return before && before->levelNum == GameManager::instance->currentLvl;
}

// The current level is the catalogue's last main level.
bool IsLastMainLevel() {
    App* app = App::Inst();
    if (!app || !GameManager::instance) return false;
    LevelList* main = app->mainLevels();
    LevelData* last = main ? main->GetLastLevel() : nullptr;
    return last && last->levelNum == GameManager::instance->currentLvl;
}

bool IsCreepInterfaceLevel() {
    return GameManager::instance && GameManager::instance->lvlmanager &&
           GameManager::instance->lvlmanager->creepInterface;
}

} // namespace

void HouseScript::Start() {
    currentMarkerDelay = 0;
    currentFirstMarkerDelay = 0;
    if (!animator) animator = gameObject().GetComponent<qv::Animator>();
    if (!animator) animator = gameObject().GetComponentInChildren<qv::Animator>(true);
    isMine = gameObject().GetComponent<MineScript>() != nullptr;
    // A mine fired at board build (by a pre-placed tower) has already switched itself on.
    if (!isMine) powered = false;
    // Set before the first count below, because a creeped house lights no markers.
    SetCreeped(creep);
    // A house that ignores the kind of resource gets no markers, and UpdateResources then goes by
    // the number of units alone.
    if (!ignorResourceType) CreateMarkers(static_cast<int>(requiredResources.size()));
    // A change of 0 adds no unit and only settles markers and power; a house that requires nothing
    // comes out powered.
    UpdateResources(0);
}

void HouseScript::Update() {
    // The animator follows the flag every frame, so code that changes powered need not touch the
    // animation.
    SetAnimatorInt("power", powered ? 1 : 0);
    if (powered && IsCreepInterfaceLevel()) SetAnimatorBool("creep", true);
}

// House animators can differ in their parameters, so one that is not there is skipped.
void HouseScript::SetAnimatorInt(const char* name, int value) {
    if (animator && animator->HasParameter(name)) animator->SetInteger(name, value);
}

void HouseScript::SetAnimatorBool(const char* name, bool value) {
    if (animator && animator->HasParameter(name)) animator->SetBool(name, value);
}

// Changes the look and the flag only; markers and power stay as they are until the next
// UpdateResources.
void HouseScript::SetCreeped(bool c) {
    SetAnimatorBool("creep", c);
    creeped = c;
}

// Markers stand 0.26 apart and centred on the house: two at -0.13 and 0.13, three at -0.26, 0 and
// 0.26. Any count other than 1 to 3 leaves the house without markers.
void HouseScript::CreateMarkers(int count) {
    for (qv::Ref<qv::GameObject>& m : markers)
        if (m) qv::Object::Destroy(m.get());
    for (qv::SequenceHandle& hop : markerHops_) hop.Kill();
    // The four lists share one index, which is also the index into requiredResources, so they are
    // emptied and filled together.
    markers.clear();
    markerRenderers.clear();
    markerRest_.clear();
    markerHops_.clear();
    switch (count) {
    case 1: CreateMarker("marker1", 0, 0.4f); break;
    case 2:
        CreateMarker("marker1", -0.13f, 0.4f);
        CreateMarker("marker2", 0.13f, 0.4f);
        break;
    case 3:
        CreateMarker("marker1", -0.26f, 0.4f);
        CreateMarker("marker2", 0, 0.4f);
        CreateMarker("marker3", 0.26f, 0.4f);
        break;
    default: break;
    }
    if (IsLevelBeforeFakeEnd())
        for (qv::Ref<qv::GameObject>& m : markers)
            if (m) m->SetActive(false);
}

void HouseScript::CreateMarker(const std::string& name, float dx, float dy) {
    qv::GameObject* marker = qv::GameObject::Create(name, &gameObject());
    qv::Vec3 p = transform().position();
    marker->transform().SetPosition({p.x + dx, p.y + dy, 0});
    marker->transform().SetLocalScale({1, 1, 1});
    markers.emplace_back(marker);
    // Read back in the house's own space, so that hops still end in the right place if the house
    // has moved.
    markerRest_.push_back(marker->transform().localPosition());
    markerHops_.emplace_back();
    auto* renderer = marker->AddComponent<qv::SpriteRenderer>();
    renderer->SetSprite(MarkerLook(MarkerSprite::PowerOff));
    renderer->sortingLayerName = "GUI";
    renderer->sortingOrder = 99;
    markerRenderers.emplace_back(renderer);
}

// The sprite on show is the only record of a marker's state: 1 for lit power, -1 for lit water, 0
// for unlit or missing.
int HouseScript::MarkerState(size_t index) const {
    if (index >= markerRenderers.size() || !markerRenderers[index]) return 0;
    const qv::Sprite* shown = markerRenderers[index]->sprite();
    if (!shown) return 0;
    if (shown == MarkerLook(MarkerSprite::PowerOn)) return 1;
    if (shown == MarkerLook(MarkerSprite::WaterOn)) return -1;
    return 0;
}

// A forecast for a house not yet powered, which makes creep spare it; a change of 0 or below
// withdraws it.
void HouseScript::PendingPowerChange(int powerChange) {
    pendingPowered = powerChange > 0 && !powered;
}

// Adds one unit, or none for 0, then counts again from nothing: the markers go dark, each unit
// claims the first free requirement equal to it, and the house is powered when all are claimed.
// With 1, 1, -1 required and units 1, -1, the first unit claims marker 0 and the second marker 2;
// marker 1 stays dark and the house unpowered until another 1 arrives.
void HouseScript::UpdateResources(int powerChange) {
    // Start is where isMine gets set, so the component lookup covers a call that comes earlier.
    if (isMine || gameObject().GetComponent<MineScript>()) return;
    if (powerChange != 0) {
        currentResources.push_back(powerChange);
        FlashPowered();
        // This is still the state before the new unit, so a powered house takes extra units
        // without a shake. A unit of a required kind does not shake either, even if its markers
        // are already lit.
        if (!powered) {
            bool wanted = false;
            for (size_t i = 0; i < requiredResources.size(); ++i) {
                if (requiredResources[i] == powerChange) {
                    wanted = true;
                    break;
                }
                if (ignorResourceType) break;
            }
            if (!wanted) ShakeMarkers();
        }
    } else if (currentResources.size() < lastResources.size()) {
        // Fewer units than at the last count means that some were taken back between the calls.
        FlashPowerDown();
    }

    // Noted before the sprites are reset, because the sprites are the state; the hops further down
    // compare against this.
    std::vector<int> before;
    for (size_t i = 0; i < markers.size(); ++i) before.push_back(MarkerState(i));

    powered = false;
    if (markers.empty()) {
        powered = currentResources.size() >= requiredResources.size();
    } else {
        for (size_t i = 0; i < markerRenderers.size(); ++i)
            if (markerRenderers[i])
                markerRenderers[i]->SetSprite(MarkerLook(requiredResources[i] < 0 ? MarkerSprite::WaterOff
                                                                                  : MarkerSprite::PowerOff));
        std::vector<bool> claimed(requiredResources.size(), false);
        // Creep blocks every claim, so the markers stay dark and the house loses its power, but
        // the units are kept for a later count.
        if (!creeped) {
            for (int unit : currentResources) {
                for (size_t i = 0; i < requiredResources.size() && i < markerRenderers.size(); ++i) {
                    // Claimed entries are passed over, so two equal units light two markers, and
                    // the break below stops one unit from lighting both.
                    if (claimed[i] || requiredResources[i] != unit) continue;
                    claimed[i] = true;
                    if (markerRenderers[i])
                        markerRenderers[i]->SetSprite(MarkerLook(unit > 0 ? MarkerSprite::PowerOn
                                                                          : MarkerSprite::WaterOn));
                    break;
                }
            }
        }
        for (size_t i = 0; i < markers.size(); ++i) {
            int now = MarkerState(i);
            if (now == before[i] || !markers[i]) continue;
            // A marker that lights hops up; one that goes out dips.
            MarkerHop(i, now != 0 ? 0.15f : -0.15f);
        }
        powered = std::all_of(claimed.begin(), claimed.end(), [](bool c) { return c; });
    }
    lastResources = currentResources;
    pendingPowered = false;
}

void HouseScript::ShakeMarkers() {
    for (qv::Ref<qv::GameObject>& m : markers)
        if (m) qv::Tweens::ShakePosition(m->transform(), 0.3f, 0.1f, 50, 90, false, true);
}

// Bit i stands for marker i: markers 0 and 2 lit give 1 + 4 = 5. The byte has room for eight.
uint8_t HouseScript::LitNow() const {
    uint8_t lit = 0;
    for (size_t i = 0; i < markers.size() && i < 8; ++i)
        if (MarkerState(i) != 0) lit |= static_cast<uint8_t>(1u << i);
    return lit;
}

// Reads the bits as LitNow writes them, so 5 lights markers 0 and 2 and darkens marker 1. A bit
// says only lit or unlit; the sign of the required unit picks power or water. Markers that don't
// change don't hop.
void HouseScript::ShowMarkers(uint8_t lit) {
    for (size_t i = 0; i < markerRenderers.size() && i < requiredResources.size() && i < 8; ++i) {
        const int before = MarkerState(i);
        const bool on = (lit >> i) & 1u;
        const bool water = requiredResources[i] < 0;
        if (markerRenderers[i])
            markerRenderers[i]->SetSprite(MarkerLook(on ? (water ? MarkerSprite::WaterOn : MarkerSprite::PowerOn)
                                                        : (water ? MarkerSprite::WaterOff : MarkerSprite::PowerOff)));
        const int now = MarkerState(i);
        // A marker that lights hops up; one that goes out dips.
        if (now != before && i < markers.size() && markers[i]) MarkerHop(i, now != 0 ? 0.15f : -0.15f);
    }
}

// Adds one unit to what is on show. Where lit and out name the same marker, out wins: with marker
// 0 showing (1), lit 2 and out 1, (1 | 2) & ~1 = 2 leaves just marker 1 on. Power can be switched
// on here but not off; ShowUnits can do both.
void HouseScript::ShowDelivery(int unit, bool unwanted, uint8_t lit, uint8_t out, bool nowPowered) {
    if (isMine) return;
    currentResources.push_back(unit);
    FlashPowered();
    if (unwanted) ShakeMarkers();
    if (!markers.empty()) ShowMarkers(static_cast<uint8_t>((LitNow() | lit) & ~out));
    powered = powered || nowPowered;
    lastResources = currentResources;
    pendingPowered = false;
}

// Sets the whole state instead of adding to it: the oldest kept units remain, the markers match
// lit exactly and the power is as given. If kept is not below the number held, no unit goes and
// there is no flash.
void HouseScript::ShowUnits(size_t kept, uint8_t lit, bool nowPowered) {
    if (isMine) return;
    if (kept < currentResources.size()) {
        currentResources.resize(kept);
        FlashPowerDown();
    }
    if (!markers.empty()) ShowMarkers(lit);
    powered = nowPowered;
    lastResources = currentResources;
    pendingPowered = false;
}

void HouseScript::FlashPowered() { Flash({1, 1, 1, 0}); }
void HouseScript::FlashPowerDown() { Flash({0.3f, 0.3f, 0.3f, 0}); }

void HouseScript::Flash(qv::Color color) {
    if (sprite) sprite->material().SetColor("_FlashColor", color);
    // Two running flashes would both write the mix. The new one starts from the current value,
    // reaches 1 in 0.04 s and falls back to 0 in 0.36 s.
    flashTween_.Kill();
    qv::Object* self = &gameObject();
    auto get = [this] { return mix; };
    auto set = [this](float v) { SetMix(v); };
    flashTween_ = qv::Tweens::NewSequence()
                      .Append(qv::Tweens::To(get, set, 1, 0.04f).SetEase(qv::Ease::OutSine))
                      .Append(qv::Tweens::To(get, set, 0, 0.36f).SetEase(qv::Ease::InSine))
                      .SetTarget(self);
}

void HouseScript::SetMix(float value) {
    // Stored even without a sprite, because the tween reads its starting value from here.
    mix = value;
    if (sprite) sprite->material().SetFloat("_FlashMix", value);
}

void HouseScript::MarkerHop(size_t index, float height) {
    // Nothing is checked here: the caller must pass an index whose marker still exists, as both
    // callers do.
    qv::GameObject* marker = markers[index].get();
    // A new hop starts from the marker's resting place, whatever the last one was doing.
    markerHops_[index].Kill();
    qv::Vec3 rest = markerRest_[index];
    marker->transform().SetLocalPosition(rest);
    markerHops_[index] =
        qv::Tweens::NewSequence()
            .Append(qv::Tweens::MoveLocal(marker->transform(), rest + qv::Vec3{0, height, 0}, 0.04f)
                        .SetEase(qv::Ease::OutSine))
            .Append(qv::Tweens::MoveLocal(marker->transform(), rest, 0.24f).SetEase(qv::Ease::InSine))
            .SetTarget(marker);
}

void HouseScript::MapFinishedTween() {
    if (isMine) return;
    // Comes before the loop, so the bubble waits for the delay as it stood before this house's
    // markers added to it. From 0 with three markers, they shrink after 0, 1 and 2 steps, and the
    // next house begins at 3.
    SpawnBubble();
    for (qv::Ref<qv::GameObject>& m : markers) {
        if (m) {
            // The callback runs later and holds a Ref, so it can tell whether the marker is
            // already gone.
            qv::Ref<qv::GameObject> marker = m;
            qv::Tweens::ScaleTo(m->transform(), 0, 0.2f)
                .SetDelay(currentMarkerDelay)
                .SetEase(qv::Ease::InSine)
                .OnComplete([marker] {
                    if (marker) qv::Object::Destroy(marker.get());
                });
        }
        currentMarkerDelay += perMarkerDelayAdd;
    }
}

void HouseScript::SpawnBubble() {
    // On this level the house itself takes off instead of showing a bubble: it waits 2 s, then
    // climbs 10 units in 4 s.
    if (IsLevelBeforeFakeEnd()) {
        if (auto* rocket = gameObject().GetComponent<RocketScript>()) rocket->Power();
        BoardSounds::PlayRocket();
        qv::Vec3 p = transform().position();
        qv::Tweens::NewSequence()
            .AppendInterval(2)
            .Append(qv::Tweens::Move(transform(), p + qv::Vec3{0, 10, 0}, 4).SetEase(qv::Ease::InCirc))
            .AppendInterval(2.2f)
            .SetTarget(&gameObject());
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (App::Inst() && App::Inst()->levelBeforeFakeEnd() && IsCreepInterfaceLevel()) return;
    // Either source is enough for the creep face: the level's creep interface or the mark on its
    // catalogue record.
    bool creepFace = IsCreepInterfaceLevel();
    if (App* app = App::Inst())
        if (LevelList* main = app->mainLevels())
            if (LevelData* record = main->GetNormalLevel(gm->currentLvl))
                creepFace = creepFace || record->creepWinBubbles;
    const TemplateRef& tpl = creepFace ? gm->bubbleCreep : gm->bubbleSmile;
    if (!tpl) return;
    qv::Vec3 p = transform().position();
    qv::GameObject* bubble =
        qv::Object::Instantiate(*tpl, &gameObject(), qv::Vec3{p.x + 0.44f, p.y - 0.2f, 0});
    if (!bubble) return;
    bubble->transform().SetLocalScale({1, 1, 1});
    float d = currentMarkerDelay;
    float t = creepFace ? 2.2f : 1.5f;
    auto* look = bubble->GetComponent<qv::SpriteRenderer>();
    if (look) {
        qv::Color c = look->color();
        // The bubble exists from now on but must stay unseen until its delay is over.
        look->SetColor({c.r, c.g, c.b, 0});
        if (IsLastMainLevel()) look->sortingLayerName = "overEverything";
    }
    qv::Ref<qv::GameObject> held = bubble;
    // The creep face has been animating unseen during the delay, so it restarts from its first
    // frame as it appears.
    qv::SequenceHandle show = qv::Tweens::NewSequence().AppendInterval(d).AppendCallback([held, creepFace] {
        if (!held) return;
        if (creepFace)
            if (auto* face = held->GetComponent<qv::Animator>())
                face->Play(face->currentStateName(), 0, 0);
        BoardSounds::PlayBubble();
    });
    if (look) {
        show.Append(qv::Tweens::Fade(*look, 1, 0.3f));
        // Insert counts from the start of the sequence. With d = 1 and the smile's t = 1.5, the
        // bubble fades in from 1 to 1.3 s, rises from 1 to 1.4 s and fades out from 2.5 to 2.9 s.
        show.Insert(d + t, qv::Tweens::Fade(*look, 0, 0.4f));
    }
    qv::Vec3 rise = bubble->transform().localPosition() + qv::Vec3{0, 0.3f, 0};
    show.Insert(d, qv::Tweens::MoveLocal(bubble->transform(), rise, 0.4f).SetEase(qv::Ease::OutSine));
    show.SetTarget(bubble);
    // The same sum as the end of the fade-out, 1 + 0.4 + 1.5 = 2.9 s in that example; a change to
    // those times has to be made here too.
    qv::Object::Destroy(bubble, d + 0.4f + t);
}
