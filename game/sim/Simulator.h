#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/TemporaryFolder.h"
#include "game/sim/SimAction.h"
#include "game/sim/SimOptions.h"

namespace qv {
class CaptureSink;
struct Image;
class Engine;
class HeadlessRunner;
class GameObject;
struct Vec2;
struct Vec3;
}
class Catalogue;
class GameManager;

// Plays one level headless, the way a player would: the game scene with the level controller,
// tray and buttons is opened first, then the level as if it had been chosen on the level select.
// A placement goes through the game's one move command (PlaceTower), or, with `pointer`, through
// the real input like every other action: the pointer presses the tower button and is let go
// over the board; the restart button is clicked or held, keys are pressed. After opening and
// after each action the run settles: frames run until the turn has played out and the next
// tower is offered (or none is left, or the level is won), at most 60 s of game time.
class Simulator {
public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* kGameScene = "game";
    static constexpr double kSettleLimit = 60.0;

    explicit Simulator(SimOptions options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Readies the content, the catalogue and the game scene, opens the level and settles. False,
    // with `error` set, for bad content (a refused level file or catalogue, a missing scene).
    bool Open(std::string& error);
    // Performs one action, then settles.
    void Perform(const SimAction& action);
    // Runs frames until the settling rule holds or the limit has passed; whether it holds.
    bool Settle();
    bool IsSettled() const;
    // The state after `action` ("open" for the first one).
    // The level select: shown, the trophy shown, and which pack tabs are open ("levelSelect").
    static Json LevelSelectState();
    static Json GoalsState(GameManager& gm);
    Json State(const std::string& action) const;

    // Plays `frames` more frames and keeps the last one drawn (with SimOptions' picture size
    // set); false without a renderer.
    bool Picture(qv::Image& out, int frames = 1);

    qv::Engine& engine() { return *engine_; }
    GameManager* Manager() const;
    // The pointer pressed and let go on an object of the interface (held `holdSeconds`), or at
    // a point of the screen; the game then runs on until it settles (unless `settle` is false:
    // then only the frames of the press have run).
    void ClickOn(qv::GameObject& uiObject, double holdSeconds = 0, bool settle = true);
    void ClickAt(qv::Vec2 screen);
    // Game time passes, as the action `wait S`.
    void RunFor(double seconds);
    // One frame of 1/60 s, with no settling (input injected before it is read in it).
    void StepFrame() { InputFrame(); }
    // Every line logged since the engine started, the game scene's start included.
    std::vector<std::string> AllLogLines() const;

    // The whole command: parses the actions, opens, plays, and writes the JSON lines to `out`.
    // Returns the exit status: 0 when the run completed, 2 for a bad action or bad content
    // (with the message on `err`).
    static int Run(const SimOptions& options, std::ostream& out, std::ostream& err);

private:
    void Drag(qv::Vec3 world);
    void Click(qv::GameObject& target, double holdSeconds);
    void PressKey(const std::string& key);
    void PressPad(const std::string& button);
    void InputFrame();
    bool PointerTo(qv::Vec2 screen, int phase);
    bool ScreenPointOf(const qv::GameObject& uiObject, qv::Vec2& out) const;
    bool IsWon() const;

    SimOptions options_;
    std::optional<qv::TemporaryFolder> tempDataDir_; // outlives the engine: removed after it
    std::unique_ptr<qv::Engine> engine_;
    std::unique_ptr<qv::HeadlessRunner> runner_;
    std::unique_ptr<Catalogue> catalogue_;
    qv::CaptureSink* capture_ = nullptr;
    size_t logStart_ = 0;
    bool settled_ = false;
    // The board model's placements before the action being performed, to tell whether it
    // played a turn (whose moves --trace shows).
    size_t depthBefore_ = 0;
    bool pointerDown_ = false;
};
