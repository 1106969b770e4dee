#include "game/board/HouseScript.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/board/BoardSounds.h"
#include "game/board/MineScript.h"
#include "game/board/RocketScript.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

float HouseScript::currentMarkerDelay = 0;
float HouseScript::currentFirstMarkerDelay = 0;

namespace {

enum class MarkerSprite { PowerOff, PowerOn, WaterOff, WaterOn };

std::string SpriteName(MarkerSprite s) {
    const GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    switch (s) {
    case MarkerSprite::PowerOff: return gm ? gm->powerOff : "marker_power_off";
    case MarkerSprite::PowerOn: return gm ? gm->powerOn : "marker_power_on";
    case MarkerSprite::WaterOff: return gm ? gm->waterOff : "marker_water_off";
    case MarkerSprite::WaterOn: return gm ? gm->waterOn : "marker_water_on";
    }
    return {};
}

float OutSine(float t) { return std::sin(t * std::numbers::pi_v<float> / 2); }
float InSine(float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); }

// The level named as the one before the fake ending is the one being played.
bool IsLevelBeforeFakeEnd() {
    App* app = App::Inst();
    if (!app || !GameManager::instance) return false;
    LevelData* before = app->levelBeforeFakeEnd();
    return before && before->levelNum == GameManager::instance->currentLvl;
}

bool IsCreepInterfaceLevel() {
    return GameManager::instance && GameManager::instance->lvlmanager &&
           GameManager::instance->lvlmanager->creepInterface;
}

} // namespace

void HouseScript::Start() {
    currentMarkerDelay = 0;
    currentFirstMarkerDelay = 0;
    powered = false;
    isMine = gameObject().GetComponent<MineScript>() != nullptr;
    SetCreeped(creep);
    if (!ignorResourceType) CreateMarkers(static_cast<int>(requiredResources.size()));
    UpdateResources(0);
}

void HouseScript::Update() {
    animatorPower = powered ? 1 : 0;
    if (powered && IsCreepInterfaceLevel()) animatorCreep = true;
}

void HouseScript::SetCreeped(bool c) {
    animatorCreep = c;
    creeped = c;
}

void HouseScript::CreateMarkers(int count) {
    for (qv::Ref<qv::GameObject>& m : markers)
        if (m) qv::Object::Destroy(m.get());
    markers.clear();
    markerRenderers.clear();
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
    // Drawn on the "GUI" layer, order 99.
    markerRenderers.push_back(SpriteName(MarkerSprite::PowerOff));
}

int HouseScript::MarkerState(size_t index) const {
    if (index >= markerRenderers.size()) return 0;
    const std::string& sprite = markerRenderers[index];
    if (sprite == SpriteName(MarkerSprite::PowerOn)) return 1;
    if (sprite == SpriteName(MarkerSprite::WaterOn)) return -1;
    return 0;
}

void HouseScript::PendingPowerChange(int powerChange) {
    pendingPowered = powerChange > 0 && !powered;
}

void HouseScript::UpdateResources(int powerChange) {
    if (isMine || gameObject().GetComponent<MineScript>()) return;
    if (powerChange != 0) {
        currentResources.push_back(powerChange);
        FlashPowered();
        if (!powered) {
            bool wanted = false;
            for (size_t i = 0; i < requiredResources.size(); ++i) {
                if (requiredResources[i] == powerChange) {
                    wanted = true;
                    break;
                }
                if (ignorResourceType) break;
            }
            if (!wanted)
                for (qv::Ref<qv::GameObject>& m : markers)
                    if (m) StartRoutine(MarkerShake(m));
        }
    } else if (currentResources.size() < lastResources.size()) {
        FlashPowerDown();
    }

    std::vector<int> before;
    for (size_t i = 0; i < markers.size(); ++i) before.push_back(MarkerState(i));

    powered = false;
    if (markers.empty()) {
        powered = currentResources.size() >= requiredResources.size();
    } else {
        for (size_t i = 0; i < markerRenderers.size(); ++i)
            markerRenderers[i] = SpriteName(requiredResources[i] < 0 ? MarkerSprite::WaterOff
                                                                     : MarkerSprite::PowerOff);
        std::vector<bool> claimed(requiredResources.size(), false);
        if (!creeped) {
            for (int unit : currentResources) {
                for (size_t i = 0; i < requiredResources.size() && i < markerRenderers.size(); ++i) {
                    if (claimed[i] || requiredResources[i] != unit) continue;
                    claimed[i] = true;
                    markerRenderers[i] = SpriteName(unit > 0 ? MarkerSprite::PowerOn
                                                             : MarkerSprite::WaterOn);
                    break;
                }
            }
        }
        for (size_t i = 0; i < markers.size(); ++i) {
            int now = MarkerState(i);
            if (now == before[i] || !markers[i]) continue;
            // A marker that lights hops up; one that goes out dips.
            StartRoutine(MarkerHop(markers[i], now != 0 ? 0.15f : -0.15f));
        }
        powered = std::all_of(claimed.begin(), claimed.end(), [](bool c) { return c; });
    }
    lastResources = currentResources;
    pendingPowered = false;
}

void HouseScript::FlashPowered() { Flash({1, 1, 1, 0}); }
void HouseScript::FlashPowerDown() { Flash({0.3f, 0.3f, 0.3f, 0}); }

void HouseScript::Flash(qv::Color color) {
    flashColor = color;
    if (flashRoutine_) StopRoutine(flashRoutine_);
    flashRoutine_ = StartRoutine(FlashRoutine());
}

qv::Routine HouseScript::FlashRoutine() {
    // "_FlashMix" up to 1 in 0.04 s (ease-out sine), back to 0 in 0.36 s (ease-in sine).
    float t = 0;
    while (t < 0.04f) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        mix = OutSine(std::min(1.0f, t / 0.04f));
    }
    t = 0;
    while (t < 0.36f) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        mix = 1 - InSine(std::min(1.0f, t / 0.36f));
    }
    mix = 0;
}

qv::Routine HouseScript::MarkerHop(qv::Ref<qv::GameObject> marker, float height) {
    qv::Vec3 base = marker->transform().localPosition();
    float t = 0;
    while (t < 0.04f && marker) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        if (marker)
            marker->transform().SetLocalPosition(
                base + qv::Vec3{0, height * OutSine(std::min(1.0f, t / 0.04f)), 0});
    }
    t = 0;
    while (t < 0.24f && marker) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        if (marker)
            marker->transform().SetLocalPosition(
                base + qv::Vec3{0, height * (1 - InSine(std::min(1.0f, t / 0.24f))), 0});
    }
    if (marker) marker->transform().SetLocalPosition(base);
}

qv::Routine HouseScript::MarkerShake(qv::Ref<qv::GameObject> marker) {
    // Position shake for 0.3 s, strength 0.1, fading out.
    qv::Vec3 base = marker->transform().localPosition();
    float t = 0;
    while (t < 0.3f && marker) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        float strength = 0.1f * std::max(0.0f, 1 - t / 0.3f);
        if (marker)
            marker->transform().SetLocalPosition(
                base + qv::Vec3{qv::Random::Range(-strength, strength),
                                qv::Random::Range(-strength, strength), 0});
    }
    if (marker) marker->transform().SetLocalPosition(base);
}

qv::Routine HouseScript::MarkerShrink(qv::Ref<qv::GameObject> marker, float delay) {
    if (delay > 0) co_await qv::Wait{delay};
    float t = 0;
    while (t < 0.2f && marker) {
        co_await qv::NextFrame{};
        t += qv::Time::deltaTime();
        float s = 1 - InSine(std::min(1.0f, t / 0.2f));
        if (marker) marker->transform().SetLocalScale({s, s, s});
    }
    if (marker) qv::Object::Destroy(marker.get());
}

void HouseScript::MapFinishedTween() {
    if (isMine) return;
    SpawnBubble();
    for (qv::Ref<qv::GameObject>& m : markers) {
        if (m) StartRoutine(MarkerShrink(m, currentMarkerDelay));
        currentMarkerDelay += perMarkerDelayAdd;
    }
}

void HouseScript::SpawnBubble() {
    if (IsLevelBeforeFakeEnd()) {
        if (auto* rocket = gameObject().GetComponent<RocketScript>()) rocket->Power();
        BoardSounds::PlayRocket();
        // The rocket's rise (2 s wait, 10 units up in 4 s) comes with the special-pieces work.
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (App::Inst() && App::Inst()->levelBeforeFakeEnd() && IsCreepInterfaceLevel()) return;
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
    float d = currentMarkerDelay;
    float t = creepFace ? 2.2f : 1.5f;
    Invoke("Bubble", d, [] { BoardSounds::PlayBubble(); });
    // Fades in after d, rises 0.3 in 0.4 s, fades out after d + t, gone at d + 0.4 + t.
    qv::Object::Destroy(bubble, d + 0.4f + t);
}
