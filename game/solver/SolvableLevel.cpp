/*
 * Turns a level file into a searchable board in two stages. The tower kinds are read first, either
 * from templates the caller has or from the game's content, which needs an engine. The resulting
 * rules are then passed with a level file to Load or Make, which copy them into a level of its own
 * and build the opening board on that copy. Failures come back as false or null with a text in
 * `error`.
 */
#include "game/solver/SolvableLevel.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"

bool SolvableLevel::ReadTowers(const BoardTemplates& templates, rules::LevelRules& towers, std::string& error) {
    towers = rules::LevelRules{};
    if (!BoardModelBuilder::ReadTowerKinds(templates, towers, error)) return false;
    // The level controller's spread times, as the game scene sets them.
    towers.delayPowerFx = 0.6f;
    towers.delayPowerLargeFx = 1.2f;
    return true;
}

bool SolvableLevel::ReadGameTowers(qv::Engine& engine, const std::string& assets, rules::LevelRules& towers,
                                   std::string& error) {
    BoardTemplates templates;
    if (GameContent::Prepare(engine, assets) &&
        BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error) &&
        ReadTowers(templates, towers, error))
        return true;
    // Prepare is given no `error`, so its failure leaves the text empty and gets this general one;
    // a text from the later steps is kept.
    if (error.empty()) error = "the game's content did not load";
    return false;
}

bool SolvableLevel::ReadGameTowers(const std::string& assets, rules::LevelRules& towers, std::string& error) {
    qv::Engine engine(qv::EngineOptions{.logToStderr = false, .readEnvironment = false});
    return ReadGameTowers(engine, assets, towers, error);
}

std::unique_ptr<SolvableLevel> SolvableLevel::Load(const std::string& path, const rules::LevelRules& towers,
                                                   std::string& error) {
    std::optional<LevelFile> file = LevelFile::Read(path, error);
    if (!file) return nullptr;
    return Make(*file, towers, error);
}

std::unique_ptr<SolvableLevel> SolvableLevel::Make(const LevelFile& file, const rules::LevelRules& towers,
                                                   std::string& error) {
    if (std::string what = BoardModelBuilder::Unplayed(file, towers); !what.empty()) {
        error = file.file + ": the board model does not play " + what + " yet";
        return nullptr;
    }
    // The file and rules are copied in before Build, because the opening board refers to the rules
    // stored beside it and not to the caller's `towers`.
    auto level = std::make_unique<SolvableLevel>();
    level->file = file;
    level->rules = towers;
    if (!BoardModelBuilder::Build(level->file, level->rules, level->opening, error)) return nullptr;
    return level;
}

int SolvableLevel::Towers() const {
    int towers = 0;
    // Negative entries hand out no tower: a tray of 0, -1, 2 counts as 2.
    for (int type : file.towers) towers += type >= 0 ? 1 : 0;
    return towers;
}
