/*
 * Runs a tower through its time on the board: placement, the spread of its power, the slide, the
 * blast, the crystal collection and the return to the tray. AttachToTile starts all of it and adds
 * up the seconds it reports, while the effects themselves fire later from Invoke calls and
 * routines. The slide and the blast follow the model's turn when there is one, otherwise the
 * tower's own patterns. Because callbacks can fire after the tower has been taken back, they look
 * at the tile or the attached flag again before they act.
 */
#include "game/board/TowerScript.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSounds.h"
#include "game/board/BoardTemplates.h"
#include "game/board/SnowEffectController.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/ToggleRocks.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"
#include "game/rules/Rules.h"

void TowerScript::Awake() { TakeAnimator(); }

void TowerScript::TakeAnimator() {
    if (!animator) animator = gameObject().GetComponent<qv::Animator>();
}

void TowerScript::SetOff(bool isOff) {
    TakeAnimator();
    if (animator && animator->HasParameter("off")) animator->SetBool("off", isOff);
}

// The y offset is subtracted: from cell (3, 3) the offset (1, 2) reaches cell (4, 1). A missing
// board, a missing tile and an inactive tile all give null, so callers need just one check.
Tile* TowerScript::TargetOf(Tile& from, const PowerOffset& o) const {
    Tileset* board = from.tileset.get();
    if (!board) return nullptr;
    Tile* t = board->GetTileAt(from.x + o.x, from.y - o.y, true);
    if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
    return t;
}

float TowerScript::AttachToTile(Tile& onTile) {
    if (isAttachedToTile) {
        qv::Log::Info("Already attached to tile");
        return 0;
    }
    isAttachedToTile = true;
    tile = &onTile;
    tileset = onTile.tileset;

    if (collectingPower) {
        // The index moves on only when nothing was erased, because an erase brings the next offset
        // into the same slot. Offsets that reach a tower or a house leave the pattern here, which
        // has to happen before PowerUp hands the pattern to the board. Offsets with no target stay
        // in it.
        for (size_t i = 0; i < powerOffsets.size();) {
            Tile* target = TargetOf(onTile, powerOffsets[i]);
            if (!target) {
                ++i;
                continue;
            }
            if (target->HasTower() || target->HasHouse()) {
                powerOffsets.erase(powerOffsets.begin() + static_cast<long>(i));
                continue;
            }
            if (target->powerLvl != 0) validTilesForPowerCollection.emplace_back(target);
            ++i;
        }
    }

    float result = PowerUp();
    if (playerTower) BoardSounds::PlayTowerBuild();
    SetOff(false);
    if (auto* rocks = onTile.gameObject().GetComponentInChildren<ToggleRocks>()) rocks->Hide();

    // A player's tower on a board with a model: the model's turn says when its line slides and
    // which way, and where its blast hits.
    const rules::Turn* turn = tileset ? tileset->TurnOf(this, onTile) : nullptr;
    float delay = 0;
    // A slide adds 1.5 s to the reported time and holds the crystal collection and the wind back
    // by 1.125 s, which on a board without a model is after the slide has fired at 0.9 s.
    if (shiftX != 0 || shiftY != 0) {
        BoardSounds::PlayShift();
        PlayShift(turn);
        result += 1.5f;
        delay = 1.125f;
    }

    if (!bombOffsets.empty()) {
        // The blast sets a minimum and is not added on top: 0.4 s becomes 1 s, while 2 s stays 2
        // s.
        result = std::max(result, 1.0f);
        BoardSounds::PlayBomb();
        PlayBomb(turn);
    }

    if (collectingPower) {
        collectedPower = 0;
        for (qv::Ref<Tile>& valid : validTilesForPowerCollection) {
            if (!valid) continue;
            // An entry is added even when no crystal could be made, so the count still rises once
            // for each tile in the list. Three tiles add 3 x 0.35 + 0.55 = 1.6 s to the reported
            // time.
            qv::GameObject* copy = nullptr;
            if (impostorEnergyCrystals)
                copy = qv::Object::Instantiate(*impostorEnergyCrystals, &valid->gameObject(),
                                               valid->transform().position());
            energyImpostorsList.emplace_back(copy);
            result += 0.35f;
        }
        StartRoutine(DelayedCollectPower(delay));
        result += 0.55f;
    }

    // The level's own towers raise no wind when the level opens.
    if (playerTower && tileset && tileset->lvlSettings && tileset->lvlSettings->isSnowLevel()) {
        StartRoutine(DelayedWinterShift(delay));
        return result + 1;
    }
    return result;
}

void TowerScript::PlayShift(const rules::Turn* turn) {
    if (!turn) {
        Invoke("Shift", 0.9f, [this] {
            Tile* t = tile.get();
            if (!t) return;
            // Water turns the slide round: a shiftX of 1 becomes -1. The field is read when the
            // slide fires, not when the tower is placed.
            const int dir = t->HasWaterField() ? -1 : 1;
            t->Shift(dir * shiftX, dir * shiftY);
        });
        return;
    }
    for (const rules::TurnEvent& e : turn->events) {
        if (e.kind != rules::TurnEvent::Kind::TilesShifted) continue;
        // The event's numbers are copied into the callback, so it does not need the turn to be
        // alive when it runs.
        Invoke("Shift", e.delay, [this, dx = e.value, dy = e.dy] {
            if (Tile* t = isAttachedToTile ? tile.get() : nullptr) t->Shift(dx, dy);
        });
    }
}

void TowerScript::PlayBomb(const rules::Turn* turn) {
    if (!turn) {
        Invoke("Bomb", 0.5f, [this] {
            Tile* t = tile.get();
            if (!t) return;
            for (const PowerOffset& o : bombOffsets)
                if (Tile* target = TargetOf(*t, o)) target->DisableObstacles();
        });
        Invoke("BombGone", 1.5f, [this] { gameObject().SetActive(false); });
        return;
    }
    using Kind = rules::TurnEvent::Kind;
    // The blast is one moment: every cell it hits and every worm it knocks out.
    std::vector<rules::TurnEvent> blast;
    for (const rules::TurnEvent& e : turn->events) {
        if (e.kind == Kind::CellBlasted || e.kind == Kind::WormKnockedOut) blast.push_back(e);
        // A tower taken back before its time is not blown away on its way to the tray.
        if (e.kind == Kind::TowerGone)
            Invoke("BombGone", e.delay, [this] {
                if (isAttachedToTile) gameObject().SetActive(false);
            });
    }
    if (blast.empty()) return;
    // The whole blast plays at the delay of its first event, and the callback holds its own copy
    // of the list.
    Invoke("Bomb", blast.front().delay, [this, blast] {
        if (isAttachedToTile && tileset) tileset->PlayBlast(blast);
    });
}

float TowerScript::PowerUp() {
    // A tower that was never attached can still spread its power: it takes the tile it sits under
    // in the object tree.
    if (!tile || !tileset) {
        if (qv::GameObject* parent = gameObject().parent()) {
            tile = parent->GetComponentInParent<Tile>();
            if (tile) tileset = tile->tileset;
        }
    }
    if (!tile || !tileset) return 0;
    // A collecting tower passes 0. Otherwise only the sign of the tile's level counts: -2 gives
    // -1, while 0 and 3 both give 1.
    int power = collectingPower ? 0 : (tile->powerLvl < 0 ? -1 : 1);
    return tileset->ChangeTilesPower(this, *tile, power, powerOffsets);
}

qv::Routine TowerScript::DelayedCollectPower(float delay) {
    if (delay > 0) co_await qv::Wait{delay};
    // The tower itself counts as one before any crystal flies, so three crystals end in a count of
    // 4.
    UpCollectedPower();
    while (!energyImpostorsList.empty()) {
        co_await qv::Wait{0.2};
        qv::Ref<qv::GameObject> crystal = energyImpostorsList.front();
        if (crystal) LaunchCrystal(*crystal);
        else co_await qv::Wait{0.3};
        // With no crystal to launch, the flag is still true from before, so this wait ends at once
        // and the loop cannot hang.
        co_await qv::WaitUntil{[this] { return crystalLanded_; }};
        if (crystal) qv::Object::Destroy(crystal.get());
        energyImpostorsList.erase(energyImpostorsList.begin());
        UpCollectedPower();
        if (GameManager::instance) GameManager::instance->ScreenShake(0.08f);
    }
    validTilesForPowerCollection.clear();
    energyImpostorsList.clear();
}

void TowerScript::LaunchCrystal(qv::GameObject& crystal) {
    // The copy flies into the tower; the count comes when the flight ends.
    crystalLanded_ = false;
    qv::Ref<TowerScript> self = this;
    qv::Tweens::Move(crystal.transform(), transform().position(), 0.3f)
        .SetEase(qv::Ease::InCubic)
        .OnKill([self] {
            if (self) self->crystalLanded_ = true;
        });
}

void TowerScript::UpCollectedPower() {
    BoardSounds::PlayWorm();
    // The sound gets the count from before the increase, so the first call passes 0.
    BoardSounds::PlayUpHouse(collectedPower);
    collectedPower += 1;
    if (containerFXCollectPower) {
        // From the second call on the effect is already active, so it is switched off first to
        // make it start again.
        containerFXCollectPower->SetActive(false);
        containerFXCollectPower->SetActive(true);
    }
    textPowerCollectedUpper = std::to_string(collectedPower);
    textPowerCollectedLower = std::to_string(collectedPower);
    SetHouseImpostorVisible(collectedPower);
}

void TowerScript::SetHouseImpostorVisible(int which) {
    // The number counts from 1: 2 shows the picture at index 1 and hides the others. From 4 on,
    // index 2 is shown as well, so 4 leaves indices 2 and 3 visible.
    for (size_t i = 0; i < housesImpostors.size(); ++i)
        if (housesImpostors[i])
            housesImpostors[i]->SetActive(static_cast<int>(i) == which - 1);
    if (which >= 4 && housesImpostors.size() > 2 && housesImpostors[2])
        housesImpostors[2]->SetActive(true);
}

qv::Routine TowerScript::DelayedWinterShift(float delay) {
    if (delay > 0) co_await qv::Wait{delay};
    BoardSounds::PlayWind();
    if (GameManager::instance && GameManager::instance->snowEffectController)
        GameManager::instance->snowEffectController->TweenMovement(0);
    co_await qv::Wait{0.9};
    // The board may have gone during the waits, so it is checked only now.
    if (!tileset || !tileset->lvlSettings) co_return;
    qv::Vec2 wind = tileset->lvlSettings->windDirection;
    // Fractions are cut toward zero: 0.9 gives no shift and -1.7 gives -1.
    tileset->ShiftResources(static_cast<int>(std::trunc(wind.x)),
                            static_cast<int>(std::trunc(wind.y)), false);
}

Tile* TowerScript::DetachFromTile() {
    if (!isAttachedToTile) {
        BoardSounds::PlayDeny();
        return tile.get();
    }
    isAttachedToTile = false;
    BoardSounds::PlayDestroy();
    // The tile is kept in a local because the member is cleared at once, which stops a pending
    // slide or blast, yet the rocks under the tower still have to be shown.
    Tile* t = tile.get();
    collectedPower = 0;
    tile.reset();
    if (pump) {
        // The pump fades out, then goes.
        qv::Ref<qv::GameObject> going = pump;
        if (auto* look = pump->GetComponentInChildren<qv::SpriteRenderer>(true))
            qv::Tweens::Fade(*look, 0, 0.2f).OnComplete([going] {
                if (going) qv::Object::Destroy(going.get());
            });
        else
            qv::Object::Destroy(going.get());
        pump.reset();
    }
    SetOff(true);
    if (!t) return nullptr;
    // A bomb tower that has left the board comes back for its flight to the tray.
    if (!bombOffsets.empty()) {
        gameObject().SetActive(true);
        SetOff(true);
    }
    if (auto* rocks = t->gameObject().GetComponentInChildren<ToggleRocks>()) rocks->Show();
    return t;
}

void TowerScript::InitAsNotPlayers() {
    // Cleared before Build, so that an attachment made from there skips the build sound and the
    // wind.
    playerTower = false;
    TakeAnimator();
    if (!BoardTemplates::WorksWhenPreplaced(id)) return;
    qv::Vec3 p = transform().position();
    Tileset* board = tileset.get();
    if (!board)
        if (Tile* parentTile = gameObject().GetComponentInParent<Tile>())
            board = parentTile->tileset.get();
    Tile* under = board ? board->GetTileAt(p, true) : nullptr;
    if (!under) {
        qv::Log::Info("No tile for tower at (" + std::to_string(p.x) + ", " +
                      std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
        return;
    }
    under->Build(gameObject());
}

void TowerScript::SetCreeped() {
    if (house1ImpostorAnimator) house1ImpostorAnimator->SetBool("creep", true);
}

void TowerScript::FlashRed() {
    if (sprite) sprite->material().SetColor("_FlashColor", {1, 0, 0, 0});
    // A flash still running is stopped first, so that two never write the mix together. The new
    // one rises from the present mix to 1 in 0.03 s and falls to 0 in 0.27 s.
    flashTween.Kill();
    auto get = [this] { return mix; };
    auto set = [this](float v) { SetMix(v); };
    flashTween = qv::Tweens::NewSequence()
                     .Append(qv::Tweens::To(get, set, 1, 0.03f).SetEase(qv::Ease::OutSine))
                     .Append(qv::Tweens::To(get, set, 0, 0.27f).SetEase(qv::Ease::InSine))
                     .SetTarget(&gameObject());
}

void TowerScript::SetMix(float value) {
    mix = value;
    if (sprite) sprite->material().SetFloat("_FlashMix", value);
}

void TowerScript::OnDestroy() {
    if (pump) qv::Object::Destroy(pump.get());
}
