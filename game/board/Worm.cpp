/*
 * Moves a worm built from a head and body pieces, each of them a Worm component. Every piece with
 * a manager hears the turn signals, but only the head plans a turn: it picks tiles, eats their
 * fields and pulls the body after it. Undo is different, as each piece walks back by itself along
 * its own visited trail, using the step count stored for that turn. The tile a piece stands on
 * changes at once, while the tweens catch up later. The list of chosen tiles is shared by all
 * worms, so two heads do not pick the same tile in one turn.
 */
#include "game/board/Worm.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardSounds.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"

qv::EngineWide<std::vector<qv::Ref<Tile>>> Worm::targets;
qv::EngineWide<int> Worm::targetsTurn{-1};

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// The sprite of each look, by look number.
const char* const kLooks[4] = {"board_worm_head", "board_worm_head_attack", "board_worm_body", "board_worm_body_moving"};

} // namespace

void Worm::Start() {
    gm = GameManager::instance;
    if (!gm) {
        qv::Log::Warning("Missing GameManager");
        return;
    }
    gm->onNextTurn.Add(*this, "Turn", [this](int32_t id) { Turn(id); });
    gm->onUndoTurn.Add(*this, "UndoTurn", [this](int32_t id) { UndoTurn(id); });
    // Body pieces stop here, since their number, head and first look come from the head's Start.
    if (!isHead) return;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!segments[i]) continue;
        segments[i]->segmentId = static_cast<int>(i);
        segments[i]->head = this;
        segments[i]->SetAnimState(ANIM_STATE_BODY_IDLE);
    }
    head = this;
    SetAnimState(ANIM_STATE_HEAD_IDLE);
}

void Worm::OnDestroy() {
    if (gm) {
        gm->onNextTurn.Remove(*this, "Turn");
        gm->onUndoTurn.Remove(*this, "UndoTurn");
    }
    // The list is shared, so this clears it for every worm. The turn goes back to -1 so that the
    // next turn starts a fresh list.
    targets->clear();
    targetsTurn = -1;
}

// Grows the list with zeros as needed: turn 5 on a list of two makes it six long. Negative turns
// share slot 0. The reference holds only until the same list grows again.
int32_t& Worm::TurnSlot(std::vector<int32_t>& list, int32_t turnId) {
    const size_t at = turnId < 0 ? 0 : static_cast<size_t>(turnId);
    if (list.size() <= at) list.resize(at + 1, 0);
    return list[at];
}

void Worm::FindCurrentTile() {
    if (current) return;
    Tileset* board = gm ? gm->tileset.get() : nullptr;
    current = board ? board->GetTileAt(transform().position(), true) : nullptr;
    if (!current) {
        qv::Log::Info("Worm at null?");
        return;
    }
    // The starting tile opens the trail, so a trail shorter than two means there is no step to
    // take back.
    visited.emplace_back(current);
    if (!isHead || segments.empty() || !segments[0]) return;
    Worm& body = *segments[0];
    body.FindCurrentTile();
    if (!body.current) return;
    // With the head at x 0 and the body at x 7, dx is -7 and takes the same branch as dx = 1.
    const int dx = current->x - body.current->x, dy = current->y - body.current->y;
    qv::Log::Info("dx = " + std::to_string(dx) + ", dy = " + std::to_string(dy));
    // A difference of 2 or more is a neighbour across a wrapping edge.
    if (dx == 1 || dx <= -2) preferedMoveDir = MOVE_LEFT;
    else if (dx == -1 || dx >= 2) preferedMoveDir = MOVE_RIGHT;
    else if (dy == 1 || dy <= -2) preferedMoveDir = MOVE_UP;
    else if (dy == -1 || dy >= 2) preferedMoveDir = MOVE_DOWN;
}

Tile* Worm::Current() {
    if (!current) FindCurrentTile();
    return current.get();
}

void Worm::Turn(int32_t turnId) {
    if (!isHead || disabledOnTurn != -1) return;
    if (turnId == 0) FindCurrentTile();
    if (!current) return;
    // The first head to hear a new turn empties the list, and the heads after it add to what is
    // there.
    if (turnId != targetsTurn.value()) {
        qv::Log::Info("Clearing targets");
        targetsTurn = turnId;
        targets->clear();
    }
    MoveBegin();
    for (qv::Ref<Worm>& s : segments)
        if (s) s->MoveBegin();
    int32_t& moves = TurnSlot(turnMoves, turnId);
    // Reset because the slot can still hold the count of a turn that was undone and is now played
    // again.
    moves = 0;
    // Stored before the steps, since FindHeadTarget changes the direction and undo needs the one
    // the turn began with.
    TurnSlot(turnMoveDir, turnId) = preferedMoveDir;
    for (int step = 0; step < moveCount; ++step) {
        Tile* target = FindHeadTarget(true);
        if (!target) break;
        ++moves;
        visited.emplace_back(target);
        // Read before MoveToTile overwrites it. With the head on C and the body on B and A, a step
        // to D puts the head on D and the body on C and B.
        Tile* left = current.get();
        MoveToTile(*target, kMoveTime, EatStep(*target));
        // Each body piece steps onto the tile the one in front of it has just left.
        for (qv::Ref<Worm>& s : segments) {
            if (!s || !left) continue;
            Tile* own = s->Current();
            s->visited.emplace_back(left);
            s->MoveToTile(*left, kMoveTime, s->FollowStep());
            left = own;
        }
    }
    // The body gets the head's count because each piece undoes its own steps.
    for (qv::Ref<Worm>& s : segments)
        if (s) TurnSlot(s->turnMoves, turnId) = moves;
    const float lock = 0.5f * static_cast<float>(moves);
    if (moves > 0) {
        qv::Log::Info("Lock for " + std::to_string(lock));
        gm->setLockRestartFor(lock);
    }
}

Tile* Worm::FindHeadTarget(bool) {
    Tileset* board = gm ? gm->tileset.get() : nullptr;
    if (!board || !current) return nullptr;
    int d = preferedMoveDir;
    // Starts with the preferred direction and wraps round: 2 tries 2, 3, 0 and 1. The direction
    // that works becomes the preferred one, so the next step tries to go straight on.
    for (int tries = 0; tries < 4; ++tries, d = (d + 1) % 4) {
        Tile* candidate = board->GetTileAt(current->x + MOVES[d][0], current->y + MOVES[d][1], true);
        if (!candidate || !candidate->gameObject().activeInHierarchy()) continue;
        bool taken = false;
        for (const qv::Ref<Tile>& t : targets.value()) taken |= t == candidate;
        if (taken || candidate->IsBlocked()) continue;
        if (!candidate->HasEnergyField() && !candidate->HasWaterField()) continue;
        preferedMoveDir = d;
        targets->emplace_back(candidate);
        return candidate;
    }
    targets->emplace_back();
    return nullptr;
}

qv::SequenceHandle Worm::EatStep(Tile& target) {
    qv::Ref<Tile> eaten(&target);
    qv::Ref<Worm> self(this);
    return qv::Tweens::NewSequence()
        .AppendCallback([self, eaten] {
            if (!self || !eaten) return;
            if (self->sandExplosionPrefab)
                qv::Object::Instantiate(*self->sandExplosionPrefab, nullptr, eaten->transform().position());
            self->SetAnimState(ANIM_STATE_HEAD_ATTACK);
            // The fields go when this step plays, not when the tile is chosen. Until then it is
            // the shared list that keeps the tile from being picked again.
            eaten->DisableFields();
            if (self->gm) self->gm->ScreenShake(0.08f);
            BoardSounds::PlayWorm();
        })
        .AppendInterval(kActTime)
        .AppendCallback([self] {
            if (self) self->SetAnimState(ANIM_STATE_HEAD_IDLE);
        });
}

qv::SequenceHandle Worm::FollowStep() {
    qv::Ref<Worm> self(this);
    return qv::Tweens::NewSequence()
        .AppendCallback([self] {
            if (self) self->SetAnimState(ANIM_STATE_BODY_MOVING);
        })
        .AppendInterval(kActTime)
        .AppendCallback([self] {
            if (self) self->SetAnimState(ANIM_STATE_BODY_IDLE);
        });
}

void Worm::MoveBegin() {
    // The last movement is finished off first, so that old and new tweens do not pull the piece at
    // the same time.
    movement_.Complete();
    movement_ = qv::Tweens::NewSequence().SetTarget(this);
}

void Worm::MoveToTile(Tile& to, float duration, const qv::SequenceHandle& extra) {
    Tile* old = current.get();
    current = &to;
    if (old == &to) return;
    transform().SetParent(&to.transform(), true);
    qv::Transform& tr = transform();
    const qv::Vec3 target = to.transform().position();
    if (old && (std::abs(old->x - to.x) > 1 || std::abs(old->y - to.y) > 1)) {
        // Across the edge of a wrapping board: out through one edge, in through the other.
        const qv::Vec3 offset{1.2f * static_cast<float>(Sign(old->x - to.x)),
                              1.2f * static_cast<float>(Sign(old->y - to.y)), 0};
        qv::Ref<Worm> self(this);
        movement_.Append(qv::Tweens::Move(tr, old->transform().position() + offset, duration / 2).SetEase(qv::Ease::InCubic))
            .AppendCallback([self, target, offset] {
                if (self) self->transform().SetPosition(target - offset);
            })
            .Append(qv::Tweens::Move(tr, target, duration / 2).SetEase(qv::Ease::InCubic));
    } else {
        movement_.Append(qv::Tweens::Move(tr, target, duration).SetEase(qv::Ease::InCubic));
    }
    // Added last, so that eating or the body's moving look starts on arrival.
    movement_.Append(extra);
}

void Worm::UndoTurn(int32_t turnId) {
    if (!current) return;
    if (visited.size() < 2) {
        qv::Log::Info("Undo Tile not found?");
        return;
    }
    if (disabledOnTurn != -1) return;
    targets->clear();
    preferedMoveDir = TurnSlot(turnMoveDir, turnId);
    // Ends any running movement, which would otherwise drag the piece away from the position set
    // below.
    movement_.Complete();
    const int32_t steps = TurnSlot(turnMoves, turnId);
    // The trail's last entry is the present tile, so dropping it uncovers the one before: A, B, C
    // with two steps ends on A.
    for (int32_t i = 0; i < steps && visited.size() >= 2; ++i) {
        Tile* leaving = current.get();
        visited.pop_back();
        Tile* back = visited.back().get();
        if (!back) break;
        current = back;
        transform().SetParent(&back->transform(), true);
        transform().SetPosition(back->transform().position());
        if (isHead) {
            // The tile being left gets its fields back. The one returned to was eaten earlier and
            // stays bare, except in turn 0, whose trail leads back to the starting tile that no
            // step ate.
            if (leaving) leaving->EnableFields();
            if (turnId > 0) back->DisableFields();
            SetAnimState(ANIM_STATE_HEAD_IDLE);
        } else {
            SetAnimState(ANIM_STATE_BODY_IDLE);
        }
    }
    if (gm) gm->setLockRestartFor(0.1f);
}

void Worm::OnBombed() {
    // A hit on any piece is passed to the head, so the whole worm goes together.
    if (Worm* h = head ? head.get() : (isHead ? this : nullptr)) h->Disable();
}

void Worm::OnUndoBombed() {
    if (Worm* h = head ? head.get() : (isHead ? this : nullptr)) h->Enable();
}

void Worm::Disable() {
    // The field serves as a switch here, -1 for active and 0 for knocked out, so a blast that hits
    // two pieces takes the worm out once.
    if (disabledOnTurn != -1) return;
    disabledOnTurn = 0;
    if (isHead)
        for (qv::Ref<Worm>& s : segments)
            if (s) s->Disable();
    if (gm) gm->spawnExplosion(transform(), false);
    gameObject().SetActive(false);
}

void Worm::Enable() {
    if (disabledOnTurn == -1) return;
    disabledOnTurn = -1;
    gameObject().SetActive(true);
    if (isHead) {
        SetAnimState(ANIM_STATE_HEAD_IDLE);
        for (qv::Ref<Worm>& s : segments)
            if (s) s->Enable();
    } else {
        SetAnimState(ANIM_STATE_BODY_IDLE);
    }
    if (gm) gm->spawnExplosion(transform(), true);
}

void Worm::SetAnimState(int state) {
    animState = state;
    // The mask keeps the index within the four looks: 5 would show look 1. If the atlas lacks the
    // sprite, the old one stays.
    if (auto* renderer = gameObject().GetComponent<qv::SpriteRenderer>())
        if (const qv::Sprite* look = qv::SpriteAtlas::Current().Find(kLooks[state & 3])) renderer->SetSprite(look);
}
