#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/storage/PersistentFolder.h"
#include "game/content/App.h"
#include "game/progress/PlayerData.h"
#include "game/progress/CloudSaveControl.h"
#include "game/progress/SaveFile.h"

// The progress store: which main levels are won, which strawberries, warps and easter-egg
// pieces are collected, how far each pack is played, the warp switches, the towers ever built
// and the chosen language. One live store (`instance`) kept across scene loads; it reads the
// save file lazily, on the first question about progress, and every change of progress is
// followed by Save.
//
// The per-level lists are indexed by a main level's `levelNum` and hold at least
// LEVEL_SLOTS entries: -1 for "not won" / "nothing there", 0 for "there, not yet collected",
// 1 or more for "won" / "collected".
class SaveControl : public qv::Component {
public:
    static constexpr int32_t LEVEL_SLOTS = 100;
    // Level numbers at or above this are refused rather than growing the lists without end.
    static constexpr int32_t MAX_LEVEL_NUMBER = 10000;

    // The catalogue; none means App::Inst().
    App* app = nullptr;
    static qv::Ref<SaveControl> instance;

    int32_t languageChosen = -1;
    std::vector<int32_t> towersUsedToWin;
    static std::vector<int32_t> strawberryGot;
    static std::vector<int32_t> warpGot;
    static std::vector<int32_t> easterGot;
    bool warpSwitchesUnlocked = false;

    // The cloud channel takes each record that Save(true) writes, whether or not the file
    // write succeeded. While it is unset nothing leaves the device.
    static std::function<void(const PlayerData&)> cloudSaveHandOff;
    // The cloud saved game (phones and tablets); it carries nothing until a sign-in opened it.
    std::unique_ptr<CloudSaveControl> cloudSave = std::make_unique<CloudSaveControl>();

    void Awake() override { Init(); }
    void OnDestroy() override;

    // Runs when the store's object is created: a second store removes itself; the first one
    // becomes `instance`, survives scene loads and sets up the lists from the catalogue.
    void Init();
    // Reads the save file once per run, after removing the temporary files of writes that a
    // crash or a kill broke off. A damaged file is kept aside and the defaults stand; one that
    // can't be moved aside is reported once and never written over.
    void Load();
    void Save() { Save(true); }
    void Save(bool saveToCloud);

    // The first level number from 0 to 99 not yet won, or 100 when all are.
    int32_t LastWonLevel();
    static int32_t LastWonLevel(const PlayerData& playerData);
    int32_t CountStrawberries();

    void UpdateSaveStatus(int32_t currentLvl, int32_t strawberryGotHere, int32_t warpGotHere,
                          int32_t easterGotHere, int32_t languageChosenHere, bool wonLVL);
    // `currentLvl` is the number of pack positions now played through.
    void UpdateSaveStatusPack(App::LevelPack pack, int32_t currentLvl, int32_t languageChosenHere);
    int32_t GetPackLevelUnlocked(App::LevelPack pack);
    void OnTowerBuild();
    int32_t TowersBuild();
    void TowersBuild(int32_t count);

    static void ResetProgress();
    static void SetWarpSwitchesUnlocked();

    // Merges a record read from the file or the cloud into the store.
    void ProcessPlayerData(const PlayerData& data);
    // The record the store would write now.
    PlayerData GetPlayerData() const;
    // The cloud merge: takes the cloud record only when it has more main levels won in
    // sequence, then writes the file without sending it back. True when the cloud copy was
    // taken (the caller then opens the level LastWonLevel() on the level select).
    bool ProcessDataFromCloud(std::span<const uint8_t> data);
    // Every Save(true) ends here: the record goes to the cloud copy while it is open.
    void TrySaveCloud(const PlayerData& data);
    // Reads the cloud copy, once a sign-in has opened it, for the merge.
    void TryReadCloud();

    // Development operations; nothing in the game calls them.
    static void ForceProgress();
    static void ForceProgressMany(int32_t howMany);
    static void ForceStrawberries();
    static void ForceWarpDone();
    static void ForceStoneyDone();

    // The save file's name: the build's saveName, saveVersion, GetSaveSuffix() and ".dat".
    std::string SaveFileName() const;
    static std::string GetSaveSuffix() { return ""; }
    const std::string& GetSaveVersion() const { return saveVersion; }
    void SetSaveVersion(std::string version) { saveVersion = std::move(version); }
    // The folder the save file lives in; the application's persistent folder unless set.
    void SetPersistentFolder(qv::PersistentFolder folder) { folder_ = std::move(folder); }

private:
    App* GetApp() const;
    SaveFile File() const;
    // Before a save over a damaged file that is still in place: moves it aside, or says why not.
    bool MoveDamagedFileAside(SaveFile& file, std::string& error);
    // The entries 0 .. n - 1 of the main campaign's range for the development operations.
    static bool ForceRange(SaveControl*& store, int32_t& count);
    static SaveControl* Live(const char* operation);

    std::string saveVersion;
    bool loaded = false;
    int32_t winterLevelUnlocked = 0;
    int32_t houseBuildingPack = 0;
    int32_t tileShiftingPack = 0;
    int32_t ancientUpdateCheck = 0;
    int32_t towersBuild = 0;
    bool retrySave = false;
    // The file was damaged and couldn't be moved aside: a save must not replace it.
    bool damagedFileInPlace = false;
    std::optional<qv::PersistentFolder> folder_;
};
