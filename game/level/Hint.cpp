#include "game/level/Hint.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteFrameCycler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/board/BoardState.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/ControlsPanel.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/i18n/LanguageManager.h"
#include "game/level/GameManager.h"

qv::EngineWide<qv::Ref<Hint>> Hint::instance;

namespace {

// A hint is a few searches of the board model; this many boards at most, each.
constexpr uint64_t kHintStateLimit = 1'000'000;
// The ghost tower shows through, and breathes slowly between these strengths.
constexpr float kGhostAlphaLow = 0.45f;
constexpr float kGhostAlphaHigh = 0.8f;
constexpr float kGhostBreathsPerSecond = 0.8f;
// The controller's X button (west).
constexpr int kHintControllerAction = 6;

// The boards of a visit, copied with the rules they refer to, for a search on another thread.
struct Visit {
    rules::LevelRules rules;
    std::vector<rules::Board> boards;
};

} // namespace

std::string Hint::UndoWords(int undos) { return LanguageManager::GetCounted(TextKey::hintUndoOne, undos); }

void Hint::Awake() {
    instance = this;
    // The hint's own key and controller button, unless the bindings already name them.
    if (qv::ActionMap* actions = qv::Engine::Current().FindSystem<qv::ActionMap>(); actions && !actions->IsBound("hint"))
        actions->Bind("hint", {SDLK_h}, {{kHintControllerAction, false}});
}

void Hint::Start() {
    if (message) message->SetActive(false);
    if (button && !wired_) button->onClick.Add([] { Hint::Show(); });
    wired_ = true;
}

void Hint::OnDestroy() {
    if (instance.value().get() == this) instance = qv::Ref<Hint>();
    // A search still running finishes on its own values; nothing waits for it but this.
    Wait();
}

bool Hint::Show() {
    Hint* hint = instance.value().get();
    return hint && hint->Request();
}

bool Hint::CurrentBoard(std::string& key, std::vector<int>& cells) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->preparedScene || !GameManager::canDoActions || !gm->tileset || !gm->tileset->model) return false;
    const BoardState& model = *gm->tileset->model;
    if (&model != model_ || model.opening().cells != openingCells_) {
        // Another level: answers of its own.
        model_ = &model;
        openingCells_ = model.opening().cells;
        ++visit_;
        answers_.clear();
    }
    // The board is named by the visit and where its towers stand, in the order they were built.
    key = std::to_string(visit_) + ":";
    for (const GameManager::ButtonTowerPair& pair : gm->buildTowers) {
        qv::Transform* parent = pair.tower ? pair.tower->transform().parent() : nullptr;
        Tile* tile = parent ? parent->gameObject().GetComponent<Tile>() : nullptr;
        if (!tile) return false;
        cells.push_back(rules::Board::Index(tile->x, tile->y));
        key += " " + std::to_string(cells.back());
    }
    return true;
}

bool Hint::Available() {
    std::string key;
    std::vector<int> cells;
    return CurrentBoard(key, cells);
}

bool Hint::Request() {
    std::string key;
    std::vector<int> cells;
    if (!CurrentBoard(key, cells)) return false;
    if (auto known = answers_.find(key); known != answers_.end()) {
        Present(known->second, key);
        return true;
    }
    for (const Job& job : jobs_)
        if (job.key == key) return true;
    auto visit = std::make_shared<Visit>();
    visit->rules = model_->levelRules();
    visit->boards = model_->before();
    visit->boards.push_back(model_->now());
    for (rules::Board& board : visit->boards) board.level = &visit->rules;
    // A search asked for an earlier board runs on beside this one; its answer is kept too.
    jobs_.push_back({key, std::async(std::launch::async, [visit] { return HintSearch::Find(visit->boards, kHintStateLimit); })});
    return true;
}

bool Hint::Pending() const { return !jobs_.empty(); }

void Hint::Wait() {
    for (Job& job : jobs_) job.answer.wait();
}

std::optional<HintAnswer> Hint::Showing() const {
    if (!shown_) return std::nullopt;
    std::string key;
    std::vector<int> cells;
    if (!const_cast<Hint*>(this)->CurrentBoard(key, cells) || key != shownKey_) return std::nullopt;
    return shown_;
}

void Hint::Present(const HintAnswer& answer, const std::string& key) {
    Hide();
    shown_ = answer;
    shownKey_ = key;
    shownFor_ = 0;
    GameManager* gm = GameManager::instance.get();
    if (answer.kind == HintAnswer::Kind::Place && gm && gm->tileset) {
        Tile* tile = gm->tileset->GetTileAt(answer.x, answer.y, false);
        if (!tile) return;
        qv::GameObject* ghost = qv::GameObject::Create("HintGhost", &tile->gameObject());
        ghost->transform().SetLocalPosition({0, 0, 0});
        auto* mark = ghost->AddComponent<qv::SpriteRenderer>();
        mark->sortingLayerName = "Buildings";
        mark->sortingOrder = 95;
        auto* cycler = ghost->AddComponent<qv::SpriteFrameCycler>();
        cycler->frames = "hint_mark";
        cycler->framesPerSecond = 2;
        const qv::ObjectTemplate* offered = gm->towerButton ? gm->towerButton->towerPrefab : nullptr;
        if (const qv::Sprite* sprite = TowerSpawnerPro::BodySpriteOf(offered)) {
            // Stands where a landed tower stands.
            qv::GameObject* body = qv::GameObject::Create("Body", ghost);
            body->transform().SetLocalPosition({0, -0.05f, 0});
            auto* r = body->AddComponent<qv::SpriteRenderer>();
            r->SetSprite(sprite);
            r->sortingLayerName = "Buildings";
            r->sortingOrder = 96;
            r->SetColor({1, 1, 1, kGhostAlphaHigh});
        }
        ghost_ = ghost;
        return;
    }
    if (answer.kind == HintAnswer::Kind::Undo) {
        if (label) {
            // The face of the language in force (Han, Hangul, Devanagari and Arabic need their own).
            label->language = LanguageManager::LabelLanguage(
                LanguageManager::getUserLanguageForDict(LanguageManager::Dict(TextKey::hintUndoOne)));
            label->SetText(UndoWords(answer.undos));
        }
        if (message) message->SetActive(true);
    }
}

void Hint::Hide() {
    shown_.reset();
    if (ghost_) qv::Object::Destroy(ghost_.get());
    ghost_ = qv::Ref<qv::GameObject>();
    if (message) message->SetActive(false);
}

void Hint::Update() {
    for (size_t i = 0; i < jobs_.size();) {
        Job& job = jobs_[i];
        if (job.answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        const HintAnswer answer = job.answer.get();
        const std::string done = job.key;
        jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        answers_[done] = answer;
        std::string key;
        std::vector<int> cells;
        if (CurrentBoard(key, cells) && key == done) Present(answer, key);
    }
    const qv::ActionMap* actions = qv::Engine::Current().FindSystem<qv::ActionMap>();
    const bool asked = actions && actions->IsBound("hint") ? actions->GetActionDown("hint")
                                                           : qv::Input::Current().GetKeyDown(SDLK_h);
    // Not while the key or button is being chosen for a binding in the options.
    if (asked && !ControlsPanel::TakesInput()) Show();
    if (shown_) {
        shownFor_ += qv::Time::deltaTime();
        std::string key;
        std::vector<int> cells;
        // Gone after its time, or as soon as the board is no longer the one it was about.
        if (shownFor_ >= showSeconds || !CurrentBoard(key, cells) || key != shownKey_) Hide();
    }
    if (ghost_) {
        if (qv::Transform* body = ghost_->transform().Find("Body"))
            if (auto* r = body->gameObject().GetComponent<qv::SpriteRenderer>()) {
                const float phase = 0.5f + 0.5f * std::cos(shownFor_ * kGhostBreathsPerSecond * 6.2831853f);
                r->SetColor({1, 1, 1, kGhostAlphaLow + (kGhostAlphaHigh - kGhostAlphaLow) * phase});
            }
    }
    if (button) {
        const bool available = Available();
        if (button->interactable() != available) button->SetInteractable(available);
    }
}
