// soak: plays random actions on every shipped level through the simulator, the way a player's
// input does: placements on random cells (through the game's one move command), undos (a click
// on the restart button), restarts (every turn undone) and hold-restarts (the button held).
// Whenever the level is back at its first turn, the board must equal its opening state.
//
//   soak [--actions N] [--seed S] [--levels DIR]
//
// Exit status 0 when every return to the start matched, 1 when one did not (the level, the
// actions since it was opened and both states are printed), 2 on bad arguments or content.

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "tools/RandomPlayTool.h"

namespace {

using Json = Simulator::Json;

// What must come back when every turn is undone: the board and what stands on it, the towers
// built and the tower offered.
// A strawberry taken by a tower stays taken when the tower is undone (it is stored at once), so
// the comparison leaves strawberries out of the tiles.
void DropStrawberries(Json& tiles) {
    for (Json& tile : tiles) {
        auto has = tile.find("has");
        if (has == tile.end() || !has->is_array()) continue;
        Json kept = Json::array();
        for (const Json& piece : *has)
            if (piece != "Strawberry") kept.push_back(piece);
        *has = kept;
    }
}

Json OpeningPart(const Json& state) {
    Json part;
    for (const char* key : {"won", "turn", "built", "offered", "board", "tiles", "houses", "mines"})
        part[key] = state.value(key, Json());
    if (part["tiles"].is_array()) DropStrawberries(part["tiles"]);
    return part;
}

struct Figures {
    long places = 0, undos = 0, restarts = 0, holdRestarts = 0;
    long wins = 0, backAtStart = 0, reopened = 0;
};

enum class Move { Place, Undo, Restart, HoldRestart };

class LevelSoak {
public:
    LevelSoak(std::string file, std::mt19937& random, Figures& figures)
        : file_(std::move(file)), random_(random), figures_(figures) {}

    // Plays `count` actions; false at the first mismatch.
    bool Play(long count) {
        if (!Open()) return false;
        for (long i = 0; i < count; ++i) {
            Move move = Pick();
            Json state = Perform(move);
            if (state.value("won", false)) {
                ++figures_.wins;
                history_.push_back("(won)");
            }
            bool undoing = move != Move::Place;
            if (undoing && state.value("turn", -1) == 0) {
                ++figures_.backAtStart;
                Json now = OpeningPart(state);
                if (now != opening_) return Mismatch(now);
            }
            // A won level takes no more moves, and a warp that took the tower has left the level:
            // start it again from its file.
            bool left = state.value("scene", std::string()) != scene_;
            if ((state.value("won", false) || left) && !Open()) return false;
        }
        return true;
    }

private:
    bool Open() {
        SimOptions options;
        options.levelFile = file_;
        options.assets = QUORVANE_ASSETS;
        options.seed = random_();
        sim_ = std::make_unique<Simulator>(options);
        std::string error;
        if (!sim_->Open(error)) {
            std::fprintf(stderr, "soak: %s\n", error.c_str());
            return false;
        }
        Json opened = sim_->State("open");
        scene_ = opened.value("scene", std::string());
        opening_ = OpeningPart(opened);
        history_.clear();
        ++figures_.reopened;
        return true;
    }

    Move Pick() {
        int roll = std::uniform_int_distribution<int>(0, 99)(random_);
        if (roll < 60) return Move::Place;
        if (roll < 85) return Move::Undo;
        if (roll < 93) return Move::Restart;
        return Move::HoldRestart;
    }

    Json Perform(Move move) {
        std::string error;
        switch (move) {
        case Move::Place: {
            int x = std::uniform_int_distribution<int>(0, 4)(random_);
            int y = std::uniform_int_distribution<int>(0, 3)(random_);
            std::string text = "place " + std::to_string(x) + " " + std::to_string(y);
            sim_->Perform(*SimAction::Parse(text, error));
            history_.push_back(text);
            ++figures_.places;
            break;
        }
        case Move::Undo:
            sim_->Perform(*SimAction::Parse("undo", error));
            history_.push_back("undo");
            ++figures_.undos;
            break;
        case Move::Restart:
            if (GameManager* gm = sim_->Manager()) gm->RestartAll();
            sim_->Settle();
            history_.push_back("(every turn undone)");
            ++figures_.restarts;
            break;
        case Move::HoldRestart:
            sim_->Perform(*SimAction::Parse("restart", error));
            history_.push_back("restart");
            ++figures_.holdRestarts;
            break;
        }
        return sim_->State(history_.back());
    }

    bool Mismatch(const Json& now) {
        std::fprintf(stderr, "soak: %s is back at its first turn but differs from its opening\n", file_.c_str());
        std::string actions;
        for (const std::string& step : history_) actions += step + "; ";
        std::fprintf(stderr, "actions since it was opened: %s\nopening: %s\nnow:     %s\n", actions.c_str(),
                     opening_.dump().c_str(), now.dump().c_str());
        return false;
    }

    std::string file_;
    std::mt19937& random_;
    Figures& figures_;
    std::unique_ptr<Simulator> sim_;
    Json opening_;
    std::string scene_;
    std::vector<std::string> history_;
};

struct Options {
    long actions = 100000;
    unsigned seed = std::random_device{}();
    std::string levels = std::string(QUORVANE_ASSETS) + "/levels";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    return random_play::ParsePairs(argc, argv, [&](const std::string& flag, const std::string& value, long number) {
        if (flag == "--levels") options.levels = value;
        else if (flag == "--actions" && number >= 0) options.actions = number;
        else if (flag == "--seed" && number >= 0) options.seed = static_cast<unsigned>(number);
        else return false;
        return true;
    });
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: soak [--actions N] [--seed S] [--levels DIR]\n");
        return 2;
    }
    const std::vector<std::string> files = random_play::LevelFilesOrSay("soak", options.levels);
    if (files.empty()) return 2;
    std::mt19937 random(options.seed);
    Figures figures;
    auto began = std::chrono::steady_clock::now();
    long perLevel = options.actions / static_cast<long>(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        long count = perLevel + (static_cast<long>(i) < options.actions % static_cast<long>(files.size()) ? 1 : 0);
        if (!LevelSoak(files[i], random, figures).Play(count)) return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("soak: %ld actions on %zu levels (seed %u): %ld places, %ld undos, %ld restarts, %ld "
                "hold-restarts; %ld wins, %ld openings, %ld returns to the first turn all equal to the opening; "
                "%.1f s, %.0f actions a second\n",
                options.actions, files.size(), options.seed, figures.places, figures.undos, figures.restarts,
                figures.holdRestarts, figures.wins, figures.reopened, figures.backAtStart, seconds,
                seconds > 0 ? static_cast<double>(options.actions) / seconds : 0.0);
    return 0;
}
