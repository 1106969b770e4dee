/*
 * Exercises the saving and loading of game progress against real files in a test folder, from a
 * single record's bytes up to a whole store. Most tests follow one path: put bytes on disk or
 * update a store, ask or save, then compare the folder's file names, the raw bytes, the log and a
 * reloaded record. Stores load lazily, so the order of writing a file, creating the store,
 * clearing the log and switching on a fault decides what a test measures. The cloud hand-off is a
 * static hook on SaveControl, shared by the stores rather than owned by one.
 */
#include <chrono>
#include <regex>

#include "engine/storage/FaultInjectingFileSystem.h"
#include "engine/storage/RecordWriter.h"
#include "game/progress/SaveFile.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using Pack = App::LevelPack;

// A store with something in every field.
void FillEverything(SaveControl* store) {
    // Levels 0 to 2 are passed with true and level 3 with false, so the round trip expects
    // LastWonLevel to be 3 after four updates. Only level 1 has a 1 as its second argument, which
    // gives the single strawberry.
    store->UpdateSaveStatus(0, 0, 0, 0, 3, true);
    store->UpdateSaveStatus(1, 1, 0, 0, 3, true);
    store->UpdateSaveStatus(2, 0, 1, 0, 3, true);
    store->UpdateSaveStatus(3, 0, 0, 1, 11, false);
    store->UpdateSaveStatusPack(Pack::WINTER, 2, 11);
    store->UpdateSaveStatusPack(Pack::TILE_SHIFTING, 1, 11);
    store->UpdateSaveStatusPack(Pack::HOUSE_BUILDING, 4, 11);
    store->OnTowerBuild();
    store->OnTowerBuild();
    store->warpSwitchesUnlocked = true;
}

TEST_F(ProgressTest, RoundTripThroughTheFile) {
    SaveControl* store = MakeStore();
    FillEverything(store);
    store->Save();
    // Held by value, so the later comparison is with the state at the save, whatever happens to
    // the store during the reload.
    PlayerData before = store->GetPlayerData();
    EXPECT_EQ(FileNames(), std::vector<std::string>{SAVE_FILE})
        << "saveName, saveVersion and \".dat\", and no temporary left over";

    PlayerData after = Reloaded(store);
    EXPECT_EQ(after, before);
    EXPECT_EQ(store->LastWonLevel(), 3);
    EXPECT_EQ(store->CountStrawberries(), 1);
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::HOUSE_BUILDING), 4);
    EXPECT_EQ(store->TowersBuild(), 2);
    EXPECT_FALSE(log->Contains("Failed"));
}

TEST_F(ProgressTest, RecordFieldsKeepTheirNamesAndCollectibleListsMayBeMissing) {
    PlayerData data = WonRecord(2, 3);
    data.warpGot = std::vector<int32_t>{0, 1, -1};
    data.languageChosen = 4;
    // Reused for both reads below: it still holds languageChosen 4 from the first record when the
    // second one is parsed.
    PlayerData back;
    std::string error;
    ASSERT_TRUE(PlayerData::FromBytes(data.ToBytes(), back, error)) << error;
    EXPECT_EQ(back, data);
    EXPECT_FALSE(back.strawberryGot.has_value());
    EXPECT_FALSE(back.easterGot.has_value());

    // A record written by other code: fields by name, in any order, unknown ones skipped.
    qv::RecordWriter other(PlayerData::TYPE_NAME);
    // towersUsedToWin has to be there even in this small record, because a record without it is
    // rejected as damaged. languageChosen is left out on purpose: back must return to -1 and not
    // keep the 4 it held from the previous read.
    other.WriteInt32("towersBuild", 9).WriteString("futureField", "x").WriteInt32List("towersUsedToWin", std::vector<int32_t>{1});
    ASSERT_TRUE(PlayerData::FromBytes(other.Finish(), back, error)) << error;
    EXPECT_EQ(back.towersBuild, 9);
    EXPECT_EQ(back.towersUsedToWin, std::vector<int32_t>{1});
    EXPECT_EQ(back.languageChosen, -1) << "a missing field keeps its default";
}

TEST_F(ProgressTest, LoadHappensOnceAndNotBeforeTheFirstQuestion) {
    SaveControl* store = MakeStore();
    // The file appears after the store was created: a store that read it at creation would
    // not see it.
    std::vector<uint8_t> fiveWon = WonRecord(5).ToBytes();
    WriteBytes(SAVE_FILE, fiveWon);
    EXPECT_EQ(store->LastWonLevel(), 5);

    // Replaces the file behind the store's back. The answer staying at 5, not 9, shows that the
    // store answers from memory after its first load.
    WriteBytes(SAVE_FILE, WonRecord(9).ToBytes());
    EXPECT_EQ(store->LastWonLevel(), 5) << "the file is read once";
    EXPECT_EQ(store->CountStrawberries(), 0);
}

TEST_F(ProgressTest, EveryQuestionOrChangeReadsTheFileFirst) {
    // Each entry starts with a fresh store over a file with levels 0 to 4 won and 7 towers
    // built, then does one thing first; none may lose what the file holds.
    struct Case {
        const char* name;
        // Takes the store as an argument because each case gets its own; the static
        // SetWarpSwitchesUnlocked has no use for it and ignores it.
        std::function<void(SaveControl*)> first;
    };
    const Case cases[] = {
        {"Save", [](SaveControl* s) { s->Save(); }},
        {"OnTowerBuild", [](SaveControl* s) { s->OnTowerBuild(); }},
        {"UpdateSaveStatus", [](SaveControl* s) { s->UpdateSaveStatus(9, 1, 0, 0, 2, true); }},
        {"UpdateSaveStatusPack", [](SaveControl* s) { s->UpdateSaveStatusPack(Pack::WINTER, 1, 2); }},
        {"CountStrawberries", [](SaveControl* s) { s->CountStrawberries(); }},
        {"SetWarpSwitchesUnlocked", [](SaveControl*) { SaveControl::SetWarpSwitchesUnlocked(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData record = WonRecord(5);
        record.towersBuild = 7;
        WriteBytes(SAVE_FILE, record.ToBytes());
        SaveControl* store = MakeStore();
        c.first(store);
        // Makes a missed load visible: a store that had skipped reading would write defaults plus
        // one change over the five won levels and seven towers.
        store->Save();
        // At least 7 rather than exactly 7, because the OnTowerBuild case adds one to the loaded
        // count.
        EXPECT_GE(store->TowersBuild(), 7);
        PlayerData written = Reloaded(store);
        // Holds for the UpdateSaveStatus case too: winning level 9 while levels 5 to 8 are still
        // open leaves the answer at 5.
        EXPECT_EQ(SaveControl::LastWonLevel(written), 5);
        EXPECT_GE(written.towersBuild, 7);
        DropStore(store);
    }
}

TEST_F(ProgressTest, AWriteThatFailsHalfWayLeavesThePreviousFileLoadable) {
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    store->UpdateSaveStatus(1, 1, 0, 0, 0, true);
    store->Save();
    // The reference bytes, with levels 0 and 1 won. Each failing save below must leave exactly
    // these on disk.
    std::vector<uint8_t> good = ReadBytes(SAVE_FILE);
    DropStore(store);

    struct Case {
        const char* name;
        qv::FileFaults faults;
    };
    // Each fault breaks a different step of a save, so together they cover creating, writing,
    // flushing and renaming.
    qv::FileFaults halfWay;
    halfWay.writeLimit = 12;
    halfWay.writeError = "no space left on device";
    qv::FileFaults noSync;
    noSync.failSync = true;
    qv::FileFaults noRename;
    noRename.failRename = true;
    qv::FileFaults noCreate;
    noCreate.failCreate = true;
    for (const Case& c : {Case{"write stops half-way", halfWay}, Case{"flush fails", noSync},
                          Case{"rename fails", noRename}, Case{"create fails", noCreate}}) {
        SCOPED_TRACE(c.name);
        auto files = std::make_shared<qv::FaultInjectingFileSystem>();
        store = MakeStore(files);
        // Also forces the load while the file system still works. The faults are set only
        // afterwards, so they hit the save and not the read.
        ASSERT_EQ(store->LastWonLevel(), 2);
        int handedToCloud = 0;
        SaveControl::cloudSaveHandOff = [&](const PlayerData&) { ++handedToCloud; };
        log->Clear();
        files->faults = c.faults;
        store->UpdateSaveStatus(2, 0, 1, 0, 0, true);
        store->Save();

        EXPECT_EQ(LogCount("Failed to save player info "), 2u) << "one try and one retry";
        EXPECT_EQ(handedToCloud, 1) << "the cloud still gets the record";
        EXPECT_EQ(ReadBytes(SAVE_FILE), good) << "the old file is whole";
        EXPECT_EQ(FileNames(), std::vector<std::string>{SAVE_FILE}) << "no temporary left";
        // The hook captures handedToCloud by reference, and that variable ends with this loop
        // pass, so the hook must be cleared before then.
        SaveControl::cloudSaveHandOff = nullptr;

        PlayerData loaded = Reloaded(store);
        // Still 2: the win on level 2 was only in memory when the save failed, so the reloaded
        // file knows nothing of it.
        EXPECT_EQ(SaveControl::LastWonLevel(loaded), 2);
        EXPECT_FALSE(log->Contains("Failed to load player info "));
        DropStore(store);
    }
}

TEST_F(ProgressTest, ARetryThatSucceedsWritesTheFile) {
    // Rename fails only once: the retry must go through.
    class FailFirstRename : public qv::FaultInjectingFileSystem {
    public:
        bool Rename(const std::string& from, const std::string& to, std::string& error) override {
            // The decrement happens after the comparison: the first call sees 1 and fails, the
            // second sees 0 and goes through to the base class. Later calls see negative numbers
            // and pass as well.
            if (failures-- > 0) {
                error = "device busy";
                return false;
            }
            return qv::FaultInjectingFileSystem::Rename(from, to, error);
        }
        int failures = 1;
    };
    auto files = std::make_shared<FailFirstRename>();
    SaveControl* store = MakeStore(files);
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    store->Save();
    EXPECT_EQ(LogCount("Failed to save player info "), 1u);
    // The file system's own error text must reach the log along with the general message.
    EXPECT_EQ(LogCount("device busy"), 1u);
    EXPECT_EQ(SaveControl::LastWonLevel(Reloaded(store)), 1);
}

TEST_F(ProgressTest, ADamagedFileIsKeptAsideAndTheDefaultsLoad) {
    std::vector<uint8_t> good = WonRecord(4).ToBytes();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // Inverts all bits of the first byte, so it differs from the original whatever its value was.
    flipped[0] ^= 0xFF;
    // Well formed and with a valid towersUsedToWin, so the type name is the only reason left to
    // refuse it.
    qv::RecordWriter otherType("Settings");
    otherType.WriteInt32List("towersUsedToWin", std::vector<int32_t>{1, 1});
    qv::RecordWriter wrongField(PlayerData::TYPE_NAME);
    wrongField.WriteString("towersUsedToWin", "all of them");
    // Parses as a record of the right type, but lacks the one list a save cannot do without.
    qv::RecordWriter noTowers(PlayerData::TYPE_NAME);
    noTowers.WriteInt32("towersBuild", 3);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The last entry is one byte over MAX_BYTES, the smallest size that the limit turns away.
    const Case cases[] = {
        {"empty file", {}},
        {"truncated", truncated},
        {"bad header", flipped},
        {"another record type", otherType.Finish()},
        {"a field of the wrong type", wrongField.Finish()},
        {"no towersUsedToWin", noTowers.Finish()},
        {"bytes after the record", trailing},
        {"larger than any save", std::vector<uint8_t>(SaveFile::MAX_BYTES + 1, 0)},
    };
    // A date of eight digits, a time of six, and an optional counter for names already taken, as
    // in .damaged-19710101-000000-2 after the save file's name.
    const std::regex kept(std::string(SAVE_FILE) + R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves two files behind, the kept one and a fresh save; the count of
        // one below needs an empty folder.
        for (const std::string& name : FileNames()) std::filesystem::remove(PathOf(name));
        WriteBytes(SAVE_FILE, c.bytes);
        SaveControl* store = MakeStore();
        log->Clear();

        EXPECT_EQ(store->LastWonLevel(), 0) << "the defaults stand";
        EXPECT_EQ(LogCount("Failed to load player info "), 1u);
        std::vector<std::string> names = FileNames();
        // One file in total means that the damaged one was moved, not copied. It is an ASSERT
        // because names[0] is read next.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(std::regex_match(names[0], kept)) << names[0];
        EXPECT_EQ(ReadBytes(names[0]), c.bytes) << "kept byte for byte";

        EXPECT_EQ(store->LastWonLevel(), 0) << "the next question finds no file";
        EXPECT_EQ(LogCount("Failed to load player info "), 1u);
        store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
        store->Save();
        EXPECT_EQ(FileNames().size(), 2u) << "a fresh save beside the kept one";
        EXPECT_EQ(ReadBytes(names[0]), c.bytes);
        EXPECT_EQ(SaveControl::LastWonLevel(Reloaded(store)), 1);
        DropStore(store);
    }
}

TEST_F(ProgressTest, ADamagedFileThatCannotBeMovedAsideIsReadOnceAndNeverWrittenOver) {
    std::vector<uint8_t> damaged = WonRecord(4).ToBytes();
    damaged.resize(damaged.size() / 2);
    WriteBytes(SAVE_FILE, damaged);
    // A folder that refuses renames, as a read-only one does.
    auto files = std::make_shared<qv::FaultInjectingFileSystem>();
    files->faults.failRename = true;
    SaveControl* store = MakeStore(files);
    log->Clear();

    // Ten questions in all, against the single load message expected after the loop: the failed
    // move must not make the store read the file again with each question.
    for (int question = 0; question < 5; ++question) {
        EXPECT_EQ(store->LastWonLevel(), 0);
        EXPECT_EQ(store->CountStrawberries(), 0);
    }
    EXPECT_EQ(LogCount("Failed to load player info "), 1u) << "read and reported once per run";
    EXPECT_EQ(LogCount("couldn't be moved aside"), 1u);
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    // This save has to give up. Writing would replace the damaged bytes, which are the only copy
    // while the folder refuses renames.
    store->Save();
    EXPECT_EQ(LogCount("Failed to load player info "), 1u);
    EXPECT_EQ(LogCount("is damaged and couldn't be moved aside, so it is not written over"), 1u);
    EXPECT_EQ(ReadBytes(SAVE_FILE), damaged);
    EXPECT_EQ(FileNames(), std::vector<std::string>{SAVE_FILE});

    // Once the folder takes renames again, the next save keeps the damaged file and writes.
    files->faults.failRename = false;
    store->UpdateSaveStatus(1, 0, 0, 0, 0, true);
    store->Save();
    std::vector<std::string> names = FileNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], SAVE_FILE);
    // The kept name is the save file's name with a suffix, so it is listed second.
    EXPECT_EQ(ReadBytes(names[1]), damaged) << names[1];
    // Two levels, though only level 1 was updated just before this save: the win on level 0 from
    // the refused save stayed in memory and is written now.
    EXPECT_EQ(SaveControl::LastWonLevel(Reloaded(store)), 2);
}

TEST_F(ProgressTest, TemporariesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    store->Save();
    DropStore(store);
    std::vector<uint8_t> cutOff = WonRecord(2).ToBytes();
    cutOff.resize(7);
    WriteBytes(std::string(".") + SAVE_FILE + ".tmp-Q1w2E3", cutOff);
    WriteBytes(std::string(".") + SAVE_FILE + ".tmp-x9Y8z7", {});
    // A temporary belonging to a different file. The clean-up has to match the save file's own
    // name, so this one must survive.
    WriteBytes(".settings.json.tmp-Q1w2E3", {});

    store = MakeStore();
    // The save, its two temporaries and the one for the settings. Clean-up is part of the first
    // load, not of creating the store.
    EXPECT_EQ(FileNames().size(), 4u) << "nothing is touched before the first question";
    log->Clear();
    EXPECT_EQ(store->LastWonLevel(), 1);
    EXPECT_EQ(FileNames(), (std::vector<std::string>{".settings.json.tmp-Q1w2E3", SAVE_FILE}));
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(ProgressTest, KeptFilesNeverReplaceEachOther) {
    // 365 days after the start of 1970, which was no leap year: midnight on 1 January 1971, hence
    // the stamp 19710101-000000.
    auto when = std::chrono::system_clock::from_time_t(86400 * 365);
    SaveFile file(qv::PersistentFolder(folder), "p.dat");
    std::string keptAs, error;
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // The loop index is the file's only byte, so each kept file can be told apart. All three
        // share one time stamp, which forces the -2 and -3 suffixes.
        WriteBytes("p.dat", {static_cast<uint8_t>(i)});
        ASSERT_TRUE(file.KeepAside(keptAs, error, when)) << error;
        names.push_back(keptAs);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"p.dat.damaged-19710101-000000",
                                               "p.dat.damaged-19710101-000000-2",
                                               "p.dat.damaged-19710101-000000-3"}));
    // The second file still holds 1, so keeping the third did not overwrite it.
    EXPECT_EQ(ReadBytes(names[1]), std::vector<uint8_t>{1});
}

TEST_F(ProgressTest, ASaveNameThatLeavesTheFolderIsRefused) {
    // Set before the store is created. The name becomes ../escapev1.dat, which would land in the
    // parent of the save folder.
    build.saveName = "../escape";
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    store->Save();
    EXPECT_TRUE(log->Contains("Failed to load player info "));
    EXPECT_TRUE(log->Contains("Failed to save player info "));
    EXPECT_FALSE(std::filesystem::exists(folder + "/../escapev1.dat"));
    EXPECT_TRUE(FileNames().empty());
    EXPECT_EQ(store->LastWonLevel(), 1) << "progress stays in memory";
}

TEST_F(ProgressTest, SavesGoToTheCloudOnlyWhenAsked) {
    std::vector<PlayerData> handed;
    SaveControl::cloudSaveHandOff = [&](const PlayerData& data) { handed.push_back(data); };
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    store->Save(false);
    EXPECT_TRUE(handed.empty());
    store->Save();
    // Makes up the second of the two expected hand-offs without an explicit Save from the test.
    SaveControl::SetWarpSwitchesUnlocked();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(SaveControl::LastWonLevel(handed[0]), 1);
    EXPECT_TRUE(handed[1].warpSwitchesUnlocked);
}

TEST_F(ProgressTest, CloudCopyIsTakenOnlyWithMoreLevelsWonAndIsNotSentBack) {
    int handed = 0;
    SaveControl::cloudSaveHandOff = [&](const PlayerData&) { ++handed; };
    WriteBytes(SAVE_FILE, WonRecord(5).ToBytes());
    SaveControl* store = MakeStore();
    store->UpdateSaveStatusPack(Pack::WINTER, 3, 0);

    PlayerData shorter = WonRecord(4);
    // A value the local record does not have, to show that a refused copy leaves nothing behind,
    // not even a higher tower count.
    shorter.towersBuild = 99;
    EXPECT_FALSE(store->ProcessDataFromCloud(shorter.ToBytes()));
    EXPECT_NE(store->TowersBuild(), 99);

    PlayerData longer = WonRecord(10);
    // Lower than the local 3. Taking the longer copy must not lower pack progress, so the merge
    // keeps 3 while the won levels rise from 5 to 10.
    longer.winterLevelUnlocked = 1;
    EXPECT_TRUE(store->ProcessDataFromCloud(longer.ToBytes()));
    EXPECT_EQ(store->LastWonLevel(), 10);
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::WINTER), 3);
    EXPECT_EQ(handed, 0);

    std::vector<uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(store->ProcessDataFromCloud(junk));
    // No Save is called in this test: accepting the cloud copy has to write the file itself, and
    // the junk that came after it must not disturb the result.
    EXPECT_EQ(SaveControl::LastWonLevel(Reloaded(store)), 10) << "the merge reached the file";
}

} // namespace
