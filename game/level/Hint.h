#pragma once

#include <array>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/Ref.h"
#include "game/rules/Board.h"
#include "game/solver/HintSearch.h"

namespace qv {
class Button;
class GameObject;
class Text;
}
class BoardState;

// The hint of the level screen: asked by its button, a key or a controller button (all call
// Hint::Show), it shows the next placement of a shortest win from the board as it stands, as a
// ghost of the offered tower on its tile, for `showSeconds`; when no win is left from here it
// says how many turns to undo ("No win from here: undo 2 turns"). The search runs on the board
// model on a thread of its own, so the game never waits for it, and each board's answer is kept
// for the rest of the visit.
class Hint : public qv::Component {
public:
    static qv::EngineWide<qv::Ref<Hint>> instance;

    float showSeconds = 4;
    qv::Ref<qv::Button> button;
    qv::Ref<qv::GameObject> message; // shown with the words of an undo hint
    qv::Ref<qv::Text> label;

    // Asks the live hint about the board as it stands; false when no hint can be asked now (no
    // level in play, the level won, or a level the board model does not play).
    static bool Show();
    bool Request();
    // A search has been asked for and its answer is not in yet.
    bool Pending() const;
    // Blocks until every running search has its answer (for tools that play without frames).
    void Wait();
    // The answer shown now about the board as it stands, or none.
    std::optional<HintAnswer> Showing() const;
    // What an undo hint says, in the language in force.
    static std::string UndoWords(int undos);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The key of the board as it stands and the cells of its towers in build order; false when
    // there is no board model to reason about.
    bool CurrentBoard(std::string& key, std::vector<int>& cells);
    void Present(const HintAnswer& answer, const std::string& key);
    void Hide();
    bool Available();

    const BoardState* model_ = nullptr;
    std::array<rules::Board::Cell, rules::Board::kCells> openingCells_{};
    int visit_ = 0; // counts the levels met, so that no answer outlives its level
    std::map<std::string, HintAnswer> answers_;
    struct Job {
        std::string key;
        std::future<HintAnswer> answer;
    };
    std::vector<Job> jobs_; // searches running, oldest first
    std::string shownKey_;
    std::optional<HintAnswer> shown_;
    float shownFor_ = 0;
    qv::Ref<qv::GameObject> ghost_;
    bool wired_ = false;
};
