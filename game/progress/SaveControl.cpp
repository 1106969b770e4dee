/*
 * Keeps the player's progress in memory and moves it between the game, the save file and the
 * cloud. Init makes the first store the live one and sizes the lists; the first question or change
 * about progress runs Load, which passes a readable record to ProcessPlayerData. The update
 * methods touch memory only, until Save takes a snapshot with GetPlayerData and hands it to the
 * file and, when asked, the cloud. The win list belongs to the store, while the strawberry, warp
 * and easter lists are shared by the class. Static operations find the store through Live and save
 * by themselves.
 */
#include "game/progress/SaveControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/progress/Prefs.h"

qv::Ref<SaveControl> SaveControl::instance;
std::vector<int32_t> SaveControl::strawberryGot;
std::vector<int32_t> SaveControl::warpGot;
std::vector<int32_t> SaveControl::easterGot;
// May stay empty: TrySaveCloud tests it first, since calling an empty std::function throws.
std::function<void(const PlayerData&)> SaveControl::cloudSaveHandOff;

namespace {

// Lists only grow: missing entries are "not won" / "nothing there".
void GrowTo(std::vector<int32_t>& list, size_t size) {
    if (list.size() < size) list.resize(size, -1);
}

// Unlike GrowTo, adds `count` entries however many the list already holds.
void Append(std::vector<int32_t>& list, size_t count) { list.insert(list.end(), count, -1); }

// Stops at the first gap: {1, 3, -1, 1} gives 2, and the win at 3 doesn't count. Any value but -1
// is a win, and a list that ends early counts as not won from there on, so five wins and nothing
// more give 5.
int32_t FirstNotWon(const std::vector<int32_t>& towersUsedToWin) {
    for (int32_t k = 0; k < SaveControl::LEVEL_SLOTS; ++k)
        if (static_cast<size_t>(k) >= towersUsedToWin.size() || towersUsedToWin[k] == -1) return k;
    return SaveControl::LEVEL_SLOTS;
}

// Marks the catalogue's levels that hold a piece as "there, not yet collected".
void MarkPresent(std::vector<int32_t>& list, const std::vector<LevelData*>& levels) {
    for (const LevelData* level : levels) {
        // levelNum becomes an index below; a negative one would turn into a huge size_t in the
        // cast.
        if (!level || level->levelNum < 0 || level->levelNum >= SaveControl::MAX_LEVEL_NUMBER)
            continue;
        size_t at = static_cast<size_t>(level->levelNum);
        GrowTo(list, at + 1);
        // Only -1 changes here. An entry of 1 or more stays, so a collected piece is not marked as
        // still to be found.
        if (list[at] < 1) list[at] = 0;
    }
}

// Needs `at` inside the list, so callers grow it first. A stored 1 stays when 0 comes in:
// replaying a level without picking up its piece loses nothing.
void Raise(std::vector<int32_t>& list, size_t at, int32_t value) {
    if (list[at] < value) list[at] = value;
}

} // namespace

// Can be null when neither source has a catalogue, so callers test the result.
App* SaveControl::GetApp() const { return app ? app : App::Inst(); }

void SaveControl::Init() {
    // A duplicate must leave before the Append calls, or the class-wide lists would gain another
    // 100 entries.
    if (instance && instance.get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    qv::Object::DontDestroyOnLoad(&gameObject());
    // This length matters later: ProcessPlayerData pads a shorter loaded win list back up to it.
    Append(towersUsedToWin, LEVEL_SLOTS);
    Append(strawberryGot, LEVEL_SLOTS);
    Append(warpGot, LEVEL_SLOTS);
    Append(easterGot, LEVEL_SLOTS);
    // Without a catalogue or main levels the entries simply stay at -1.
    if (App* catalogue = GetApp()) {
        if (LevelList* main = catalogue->mainLevels()) {
            MarkPresent(strawberryGot, main->GetLevelsWithStrawberry());
            MarkPresent(warpGot, main->GetLevelsWithWarp());
            MarkPresent(easterGot, main->GetLevelsWithEaster());
        }
    }
    winterLevelUnlocked = 0;
    houseBuildingPack = 0;
    tileShiftingPack = 0;
}

void SaveControl::OnDestroy() {
    // A duplicate dropped by Init must not clear the lists that the live store is using.
    if (instance.get() != this) return;
    // The class-wide lists belong to the live store; the next store starts from scratch.
    instance.reset();
    strawberryGot.clear();
    warpGot.clear();
    easterGot.clear();
}

// Built anew on every call from the current build and saveVersion. Set the version before the
// first Load: a later change sends saves to another file name, but Load won't run again to read
// that file.
std::string SaveControl::SaveFileName() const {
    App* catalogue = GetApp();
    std::string saveName =
        catalogue && catalogue->currentBuild ? catalogue->currentBuild->saveName : std::string();
    return saveName + saveVersion + GetSaveSuffix() + ".dat";
}

SaveFile SaveControl::File() const {
    return SaveFile(folder_ ? *folder_ : qv::PersistentFolder(), SaveFileName());
}

void SaveControl::Load() {
    if (loaded) return;
    // Set before the read, so a failed read is not tried again at each question about progress.
    loaded = true;
    SaveFile file = File();
    std::string error;
    if (!file.IsUsable(error)) {
        // No file can have that name, so there is nothing to read: the defaults stand.
        qv::Log::Error("Failed to load player info " + error);
        return;
    }
    int removed = 0;
    if (!file.RemoveLeftovers(removed, error))
        qv::Log::Warning("Temporary files of an interrupted save couldn't be removed: " + error);
    // No file yet, as on a first run, is not an error; the defaults from Init stand.
    if (!file.Exists()) return;
    // Read into a local record, so a read that fails halfway leaves the store's own fields
    // untouched.
    PlayerData data;
    if (file.Read(data, error)) {
        ProcessPlayerData(data);
        return;
    }
    std::string keptAs, moveError;
    if (file.KeepAside(keptAs, moveError)) {
        qv::Log::Error("Failed to load player info " + error + "; the file was kept as '" + keptAs +
                       "'");
        return;
    }
    // Makes each later Save go through MoveDamagedFileAside before it may write.
    damagedFileInPlace = true;
    qv::Log::Error("Failed to load player info " + error + "; the file couldn't be moved aside (" +
                   moveError + ")");
}

// True means the file name is free to write: either nothing damaged was left there, or it has just
// been moved. On failure the flag stays set, so the next Save tries the move again.
bool SaveControl::MoveDamagedFileAside(SaveFile& file, std::string& error) {
    if (!damagedFileInPlace) return true;
    std::string keptAs, moveError;
    if (!file.KeepAside(keptAs, moveError)) {
        error = "'" + file.fileName() + "' is damaged and couldn't be moved aside, so it is not "
                "written over (" + moveError + ")";
        return false;
    }
    damagedFileInPlace = false;
    qv::Log::Warning("The damaged player info was kept as '" + keptAs + "'");
    return true;
}

// The three class-wide lists are filled in each time, so a record made here replaces all of them
// when ProcessPlayerData reads it back.
PlayerData SaveControl::GetPlayerData() const {
    PlayerData data;
    data.towersUsedToWin = towersUsedToWin;
    data.strawberryGot = strawberryGot;
    data.warpGot = warpGot;
    data.easterGot = easterGot;
    data.languageChosen = languageChosen;
    data.ancientUpdateCheck = ancientUpdateCheck;
    data.warpSwitchesUnlocked = warpSwitchesUnlocked;
    data.towersBuild = towersBuild;
    data.winterLevelUnlocked = winterLevelUnlocked;
    data.houseBuildingPack = houseBuildingPack;
    data.tileShiftingPack = tileShiftingPack;
    return data;
}

void SaveControl::Save(bool saveToCloud) {
    // Never write before the file has been read: that would replace it with the defaults.
    Load();
    // One snapshot serves both write attempts and the cloud, so they all carry the same progress.
    PlayerData data = GetPlayerData();
    SaveFile file = File();
    std::string error;
    // When the damaged file can't be moved, no write is tried at all; the progress stays in memory
    // and can still go to the cloud.
    if (!MoveDamagedFileAside(file, error)) {
        qv::Log::Error("Failed to save player info " + error);
    } else if (!file.Write(data, error)) {
        qv::Log::Error("Failed to save player info " + error);
        // A failed write gets one more attempt with the same record. If that fails too, the error
        // is logged and the game goes on.
        if (!retrySave) {
            retrySave = true;
            if (!file.Write(data, error)) qv::Log::Error("Failed to save player info " + error);
            retrySave = false;
        }
    }
    if (saveToCloud) TrySaveCloud(data);
}

// The two channels are independent: the hand-off gets the record itself, the saved game gets its
// bytes, and either may be absent.
void SaveControl::TrySaveCloud(const PlayerData& data) {
    if (cloudSaveHandOff) cloudSaveHandOff(data);
    if (cloudSave && cloudSave->IsWorking()) cloudSave->SaveCloud(data.ToBytes(), true);
}

void SaveControl::TryReadCloud() {
    if (cloudSave && cloudSave->IsWorking()) cloudSave->ReadSavedGame();
}

// Wins, language, counters and warp switches are replaced by the record, while pack progress only
// rises. It must not call Load, because Load itself calls it.
void SaveControl::ProcessPlayerData(const PlayerData& data) {
    // Length before the replacement, the least the win list may have afterwards.
    size_t remembered = towersUsedToWin.size();
    towersUsedToWin = data.towersUsedToWin;
    warpSwitchesUnlocked = data.warpSwitchesUnlocked;
    languageChosen = data.languageChosen;
    ancientUpdateCheck = data.ancientUpdateCheck;
    towersBuild = data.towersBuild;
    // The higher value wins: 5 in memory and 3 in the record stay 5.
    winterLevelUnlocked = std::max(winterLevelUnlocked, data.winterLevelUnlocked);
    houseBuildingPack = std::max(houseBuildingPack, data.houseBuildingPack);
    tileShiftingPack = std::max(tileShiftingPack, data.tileShiftingPack);
    // A record without one of these lists leaves the current one, with its catalogue marks, in
    // place.
    if (data.strawberryGot) strawberryGot = *data.strawberryGot;
    if (data.warpGot) warpGot = *data.warpGot;
    if (data.easterGot) easterGot = *data.easterGot;
    // With 100 entries remembered and 60 in the record, each list gets 40 more. The gap is
    // measured on the win list alone, so another list can end up longer, which its readers allow.
    if (towersUsedToWin.size() < remembered) {
        size_t missing = remembered - towersUsedToWin.size();
        Append(towersUsedToWin, missing);
        Append(strawberryGot, missing);
        Append(warpGot, missing);
        Append(easterGot, missing);
    }
}

// Bytes that can't be decoded change nothing and cause no save.
bool SaveControl::ProcessDataFromCloud(std::span<const uint8_t> data) {
    PlayerData cloud;
    std::string error;
    if (!PlayerData::FromBytes(data, cloud, error)) {
        qv::Log::Error("Failed to read the cloud player info " + error);
        return false;
    }
    // Strictly more is needed, so a tie keeps the local record. LastWonLevel() also loads the file
    // first, so the cloud is compared with saved progress and not with the defaults.
    bool taken = LastWonLevel(cloud) > LastWonLevel();
    if (taken) ProcessPlayerData(cloud);
    // Runs even when the local record won.
    Save(false);
    return taken;
}

int32_t SaveControl::LastWonLevel() {
    Load();
    return FirstNotWon(towersUsedToWin);
}

int32_t SaveControl::LastWonLevel(const PlayerData& playerData) {
    return FirstNotWon(playerData.towersUsedToWin);
}

// Entries of -1 and 0 are left out, so pieces that are merely present don't count.
int32_t SaveControl::CountStrawberries() {
    Load();
    return static_cast<int32_t>(
        std::count_if(strawberryGot.begin(), strawberryGot.end(), [](int32_t v) { return v > 0; }));
}

// Records the result of one level in memory; the caller has to call Save to keep it. A refused
// level number leaves everything unchanged, the language included.
void SaveControl::UpdateSaveStatus(int32_t currentLvl, int32_t strawberryGotHere,
                                   int32_t warpGotHere, int32_t easterGotHere,
                                   int32_t languageChosenHere, bool wonLVL) {
    Load();
    if (currentLvl < 0) return;
    if (currentLvl >= MAX_LEVEL_NUMBER) {
        qv::Log::Error("Level number out of range for the progress lists: " +
                       std::to_string(currentLvl));
        return;
    }
    size_t at = static_cast<size_t>(currentLvl);
    // All four lists grow together. Level 120 on lists of 100 makes them 121 long, with 100 to 119
    // at -1.
    for (std::vector<int32_t>* list : {&towersUsedToWin, &strawberryGot, &warpGot, &easterGot})
        GrowTo(*list, at + 1);
    // A lost attempt leaves an earlier win in place.
    if (wonLVL) towersUsedToWin[at] = 1;
    Raise(strawberryGot, at, strawberryGotHere);
    Raise(warpGot, at, warpGotHere);
    Raise(easterGot, at, easterGotHere);
    languageChosen = languageChosenHere;
}

void SaveControl::UpdateSaveStatusPack(App::LevelPack pack, int32_t currentLvl,
                                       int32_t languageChosenHere) {
    Load();
    if (currentLvl < 0) return;
    // Set before the pack is looked at, so it changes even when the pack is unknown.
    languageChosen = languageChosenHere;
    switch (pack) {
    // Replaying an earlier position doesn't lower the mark: 7 stored and 3 given stay 7.
    case App::LevelPack::HOUSE_BUILDING: houseBuildingPack = std::max(houseBuildingPack, currentLvl); break;
    case App::LevelPack::TILE_SHIFTING: tileShiftingPack = std::max(tileShiftingPack, currentLvl); break;
    case App::LevelPack::WINTER: winterLevelUnlocked = std::max(winterLevelUnlocked, currentLvl); break;
    default:
        qv::Log::Error("Argument out of range: pack " +
                       std::to_string(static_cast<int32_t>(pack)));
        break;
    }
}

// An unknown pack gives -1, which no known pack reports, since their values start at 0 and only
// rise or reset to 0.
int32_t SaveControl::GetPackLevelUnlocked(App::LevelPack pack) {
    Load();
    switch (pack) {
    case App::LevelPack::WINTER: return winterLevelUnlocked;
    case App::LevelPack::TILE_SHIFTING: return tileShiftingPack;
    case App::LevelPack::HOUSE_BUILDING: return houseBuildingPack;
    default: qv::Log::Error("Level pack not found"); return -1;
    }
}

void SaveControl::OnTowerBuild() {
    // Loading first matters: a later Load would replace the counter and lose this tower.
    Load();
    ++towersBuild;
}

int32_t SaveControl::TowersBuild() {
    Load();
    return towersBuild;
}

void SaveControl::TowersBuild(int32_t count) {
    Load();
    towersBuild = count;
}

// Callers must stop on null; the operation's name appears only in the log.
SaveControl* SaveControl::Live(const char* operation) {
    if (SaveControl* store = instance.get()) return store;
    qv::Log::Error(std::string("Missing SaveControl for ") + operation);
    return nullptr;
}

void SaveControl::ResetProgress() {
    SaveControl* store = Live("ResetProgress");
    if (!store) return;
    store->Load();
    store->warpSwitchesUnlocked = false;
    qv::Settings::Current().SetInt(Prefs::RATE_SHOWN_KEY, 0);
    for (std::vector<int32_t>* list :
         {&store->towersUsedToWin, &strawberryGot, &warpGot, &easterGot}) {
        // Only the first 100 entries are cleared; any beyond them keep their values. A shorter
        // list is cleared to its end.
        size_t end = std::min(list->size(), static_cast<size_t>(LEVEL_SLOTS));
        std::fill(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(end), -1);
    }
    store->winterLevelUnlocked = 0;
    store->houseBuildingPack = 0;
    store->tileShiftingPack = 0;
    store->Save(true);
}

void SaveControl::SetWarpSwitchesUnlocked() {
    SaveControl* store = Live("SetWarpSwitchesUnlocked");
    if (!store) return;
    store->Load();
    store->warpSwitchesUnlocked = true;
    store->Save(true);
}

// Finds the store and how many entries to fill. A last-but-one level numbered 98 gives 98, so
// entries 0 to 97 are set and 98 itself is not.
bool SaveControl::ForceRange(SaveControl*& store, int32_t& count) {
    store = Live("a development operation");
    if (!store) return false;
    store->Load();
    App* catalogue = store->GetApp();
    LevelList* main = catalogue ? catalogue->mainLevels() : nullptr;
    LevelData* oneBeforeLast = main ? main->GetOneBeforeLast() : nullptr;
    if (!oneBeforeLast) {
        qv::Log::Error("The main campaign has no last-but-one level");
        return false;
    }
    count = std::clamp(oneBeforeLast->levelNum, 0, MAX_LEVEL_NUMBER);
    return true;
}

namespace {
// `count` must not be negative. Growing first keeps begin() + count inside the list, and entries
// past `count` are untouched.
void SetFirst(std::vector<int32_t>& list, int32_t count, int32_t value) {
    GrowTo(list, static_cast<size_t>(count));
    std::fill(list.begin(), list.begin() + count, value);
}
} // namespace

void SaveControl::ForceProgress() {
    SaveControl* store = nullptr;
    int32_t count = 0;
    if (!ForceRange(store, count)) return;
    SetFirst(store->towersUsedToWin, count, 3);
    store->Save(true);
}

void SaveControl::ForceProgressMany(int32_t howMany) {
    SaveControl* store = Live("ForceProgressMany");
    if (!store) return;
    store->Load();
    // Clamped, so -5 fills nothing and 20000 fills 10000 entries.
    SetFirst(store->towersUsedToWin, std::clamp(howMany, 0, MAX_LEVEL_NUMBER), 3);
    store->Save(true);
}

void SaveControl::ForceStrawberries() {
    SaveControl* store = nullptr;
    int32_t count = 0;
    if (!ForceRange(store, count)) return;
    SetFirst(strawberryGot, count, 1);
    store->Save(true);
}

void SaveControl::ForceWarpDone() {
    SaveControl* store = nullptr;
    int32_t count = 0;
    if (!ForceRange(store, count)) return;
    // This saves once on its own; the Save below is still needed for the warp list.
    SetWarpSwitchesUnlocked();
    SetFirst(warpGot, count, 1);
    store->Save(true);
}

void SaveControl::ForceStoneyDone() {
    SaveControl* store = nullptr;
    int32_t count = 0;
    if (!ForceRange(store, count)) return;
    SetFirst(easterGot, count, 1);
    store->Save(true);
}
