/*
 * Checks how the progress store keeps, merges, resets and saves a player's progress. Each level
 * has an entry in four lists: -1 means nothing there or not won, 0 a piece still to be collected,
 * 1 or more collected or won. The towers list belongs to the store object, while the strawberry,
 * warp and easter lists are static and reached through the class. Level updates and merged records
 * change these lists, and several tests rebuild the store to see what reached the save file.
 */
#include <set>

#include "engine/storage/Settings.h"
#include "game/progress/Prefs.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using Pack = App::LevelPack;

// A new store has 100 entries in each list. The catalogue turns -1 into 0 where a level has a
// piece: strawberries on 1 and 4, a warp on 2, the easter piece on 3.
TEST_F(ProgressTest, FirstStartOpensOnlyTheFirstLevelAndMarksThePiecesOfTheCatalogue) {
    SaveControl* store = MakeStore();
    EXPECT_EQ(store->LastWonLevel(), 0);
    EXPECT_EQ(store->CountStrawberries(), 0);
    EXPECT_EQ(store->towersUsedToWin, std::vector<int32_t>(100, -1));
    for (int n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(SaveControl::strawberryGot[n], n == 1 || n == 4 ? 0 : -1);
        EXPECT_EQ(SaveControl::warpGot[n], n == 2 ? 0 : -1);
        EXPECT_EQ(SaveControl::easterGot[n], n == 3 ? 0 : -1);
    }
    EXPECT_EQ(SaveControl::instance.get(), store);
    EXPECT_TRUE(FileNames().empty()) << "asking writes nothing";
}

// Despite its name the value is the index of the first gap, which equals the number of wins when
// there is none: wins on 0, 1 and 3 give 2. It stops at 100, so a win on level 150 does not raise
// it.
TEST_F(ProgressTest, LastWonLevelIsTheFirstLevelNotWon) {
    struct Case {
        const char* name;
        std::vector<int> won;
        int want;
    };
    std::vector<int> all(100);
    for (int i = 0; i < 100; ++i) all[static_cast<size_t>(i)] = i;
    std::vector<int> allButLast(all.begin(), all.end() - 1);
    const Case cases[] = {
        {"none", {}, 0},
        {"0, 1 and 3", {0, 1, 3}, 2},
        {"a gap at 0", {1, 2, 3}, 0},
        {"all but 99", allButLast, 99},
        {"all 100", all, 100},
        {"all 100 and 150 beyond", [&] { auto v = all; v.push_back(150); return v; }(), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveControl* store = MakeStore();
        for (int level : c.won) store->UpdateSaveStatus(level, 0, 0, 0, 0, true);
        EXPECT_EQ(store->LastWonLevel(), c.want);
        // Without this the next MakeStore would produce a second store, which removes itself while
        // the first is live.
        DropStore(store);
    }
}

// The static overload works on the record passed in. A list shorter than 100 ends the search at
// its own length, so three wins give 3.
TEST_F(ProgressTest, LastWonLevelOfARecordReadsOnlyItsOwnList) {
    struct Case {
        const char* name;
        std::vector<int32_t> towers;
        int want;
    };
    std::vector<int32_t> longList(120, 1);
    // The gap lies past entry 99, so it must not affect the result of 100.
    longList[105] = -1;
    const Case cases[] = {
        {"empty list", {}, 0},
        {"short list all won", {1, 1, 3}, 3},
        {"0 counts as won, only -1 does not", {1, 0, -1}, 2},
        {"more than 100 entries", longList, 100},
    };
    SaveControl* store = MakeStore();
    for (const Case& c : cases) {
        PlayerData data;
        data.towersUsedToWin = c.towers;
        EXPECT_EQ(SaveControl::LastWonLevel(data), c.want) << c.name;
    }
    EXPECT_TRUE(FileNames().empty());
    EXPECT_EQ(store->LastWonLevel(), 0) << "the store's own list is not touched";
}

TEST_F(ProgressTest, CountStrawberriesCountsCollectedEntriesOverTheWholeList) {
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(1, 1, 0, 0, 0, false);
    // A value of 2 still counts as one strawberry: entries above 0 are counted, not added up.
    store->UpdateSaveStatus(4, 2, 0, 0, 0, false);
    store->UpdateSaveStatus(150, 1, 0, 0, 0, false);
    store->UpdateSaveStatus(7, 0, 0, 0, 0, false);
    EXPECT_EQ(store->CountStrawberries(), 3) << "1, 4 and 150; entries of 0 and -1 do not count";
    // Level 150 needs index 150, hence 151 entries. The count goes over all of them, unlike
    // LastWonLevel, which stops at 100.
    EXPECT_EQ(SaveControl::strawberryGot.size(), 151u);
    EXPECT_EQ(store->towersUsedToWin.size(), 151u) << "every list grows to hold the level";
}

// Each entry keeps the larger of its old and new value, so replaying a level without its piece
// loses nothing. The language is the exception and follows the latest call.
TEST_F(ProgressTest, EntriesOnlyGrow) {
    SaveControl* store = MakeStore();
    store->UpdateSaveStatus(1, 1, 1, 1, 4, true);
    store->UpdateSaveStatus(1, 0, -1, 0, 5, false);
    store->UpdateSaveStatus(1, 1, 0, -1, 5, false);
    EXPECT_EQ(SaveControl::strawberryGot[1], 1) << "collecting twice keeps 1";
    EXPECT_EQ(SaveControl::warpGot[1], 1);
    EXPECT_EQ(SaveControl::easterGot[1], 1);
    EXPECT_EQ(store->towersUsedToWin[1], 1) << "a later call without a win keeps the win";
    EXPECT_EQ(store->languageChosen, 5) << "the language is always taken";

    store->UpdateSaveStatus(2, -1, -1, -1, 6, false);
    EXPECT_EQ(SaveControl::warpGot[2], 0) << "the catalogue's 0 is not lowered to -1";
    EXPECT_EQ(store->towersUsedToWin[2], -1);

    // The level number is checked before anything is taken, so the language 9 is dropped along
    // with the rest.
    store->UpdateSaveStatus(-1, 1, 1, 1, 9, true);
    EXPECT_EQ(store->languageChosen, 6) << "a negative level number changes nothing";
    EXPECT_EQ(store->CountStrawberries(), 1);
}

TEST_F(ProgressTest, PackProgressTakesTheLargerValue) {
    SaveControl* store = MakeStore();
    struct Case {
        Pack pack;
        int32_t first, second, want;
    };
    // Covers a lower second value, a higher one and zero, so both directions of the comparison are
    // tried.
    for (const Case& c : {Case{Pack::WINTER, 3, 2, 3}, Case{Pack::TILE_SHIFTING, 1, 4, 4},
                          Case{Pack::HOUSE_BUILDING, 5, 0, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.pack));
        store->UpdateSaveStatusPack(c.pack, c.first, 1);
        store->UpdateSaveStatusPack(c.pack, c.second, 2);
        store->UpdateSaveStatusPack(c.pack, -1, 7);
        EXPECT_EQ(store->GetPackLevelUnlocked(c.pack), c.want);
        EXPECT_EQ(store->languageChosen, 2) << "a negative count changes nothing, language included";
    }
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::WINTER), 3) << "packs are kept apart";

    log->Clear();
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::UNDEFINED), -1);
    EXPECT_TRUE(log->Contains("Level pack not found"));
    // An undefined pack is reported on writing as well as on reading, which makes two log lines
    // since the log was cleared.
    store->UpdateSaveStatusPack(Pack::UNDEFINED, 9, 3);
    EXPECT_EQ(LogCount("pack"), 2u) << "the bad pack is reported";
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::HOUSE_BUILDING), 5);
}

// Merging is not the same as updating: lists present in the record replace the store's own, even
// where that lowers an entry, while pack progress keeps the larger value.
TEST_F(ProgressTest, MergeReplacesListsAndPadsAShorterRecord) {
    SaveControl* store = MakeStore();
    store->UpdateSaveStatusPack(Pack::WINTER, 4, 0);
    store->UpdateSaveStatus(3, 0, 0, 1, 0, true);

    // The record is 10 entries short of the usual 100, which makes the padding visible.
    PlayerData record = WonRecord(5, 90);
    record.strawberryGot = std::vector<int32_t>(90, 0);
    (*record.strawberryGot)[1] = 1;
    record.languageChosen = 8;
    record.towersBuild = 42;
    record.warpSwitchesUnlocked = true;
    record.winterLevelUnlocked = 2;
    record.tileShiftingPack = 6;
    store->ProcessPlayerData(record);

    ASSERT_EQ(store->towersUsedToWin.size(), 100u);
    EXPECT_EQ(store->LastWonLevel(), 5);
    // The 10 missing entries are filled with -1 at the end, so the added levels count as not won.
    EXPECT_EQ(std::vector<int32_t>(store->towersUsedToWin.begin() + 90, store->towersUsedToWin.end()),
              std::vector<int32_t>(10, -1));
    ASSERT_EQ(SaveControl::strawberryGot.size(), 100u) << "the record's list, padded";
    EXPECT_EQ(SaveControl::strawberryGot[1], 1);
    EXPECT_EQ(SaveControl::strawberryGot[4], 0);
    EXPECT_EQ(SaveControl::strawberryGot[95], -1);
    // The record had no warp or easter list: the store keeps its own, and those are padded too.
    ASSERT_EQ(SaveControl::easterGot.size(), 110u);
    EXPECT_EQ(SaveControl::easterGot[3], 1);
    // The padding is counted from the towers list: 100 minus 90 gives 10, and those 10 are added
    // to the store's own 100 entries.
    EXPECT_EQ(SaveControl::warpGot.size(), 110u);
    EXPECT_EQ(SaveControl::warpGot[2], 0);
    EXPECT_EQ(store->languageChosen, 8);
    EXPECT_EQ(store->TowersBuild(), 42);
    EXPECT_TRUE(store->warpSwitchesUnlocked);
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::WINTER), 4) << "lower pack progress is not taken";
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::TILE_SHIFTING), 6);
}

// With 120 towers entries there is no shortfall to pad. The longer list is taken whole, and the
// strawberry list, absent from the record, stays at 100.
TEST_F(ProgressTest, MergeOfALongerRecordAddsNothing) {
    SaveControl* store = MakeStore();
    PlayerData record = WonRecord(3, 120);
    store->ProcessPlayerData(record);
    EXPECT_EQ(store->towersUsedToWin.size(), 120u);
    EXPECT_EQ(SaveControl::strawberryGot.size(), 100u);
}

// The reset covers entries 0 to 99, so level 150 is included to show where it stops. The
// catalogue's marks of 0 are cleared to -1 as well.
TEST_F(ProgressTest, ResetClearsProgressButKeepsTowersBuildAndLanguage) {
    SaveControl* store = MakeStore();
    for (int level : {0, 1, 2, 150}) store->UpdateSaveStatus(level, 1, 1, 1, 7, true);
    store->UpdateSaveStatusPack(Pack::HOUSE_BUILDING, 3, 7);
    SaveControl::SetWarpSwitchesUnlocked();
    for (int i = 0; i < 5; ++i) store->OnTowerBuild();
    qv::Settings::Current().SetInt(Prefs::RATE_SHOWN_KEY, 1);

    SaveControl::ResetProgress();

    EXPECT_EQ(store->LastWonLevel(), 0);
    EXPECT_EQ(store->CountStrawberries(), 1) << "the entry beyond 99 survives";
    EXPECT_EQ(store->towersUsedToWin[150], 1);
    for (int n = 0; n < 100; ++n) {
        ASSERT_EQ(SaveControl::strawberryGot[n], -1) << n;
        ASSERT_EQ(SaveControl::warpGot[n], -1) << n;
        ASSERT_EQ(SaveControl::easterGot[n], -1) << n;
    }
    EXPECT_FALSE(store->warpSwitchesUnlocked);
    EXPECT_EQ(store->GetPackLevelUnlocked(Pack::HOUSE_BUILDING), 0);
    EXPECT_EQ(store->TowersBuild(), 5);
    EXPECT_EQ(store->languageChosen, 7);
    // The reset also reaches the settings, where the stored flag goes from 1 back to 0.
    EXPECT_EQ(qv::Settings::Current().GetInt(Prefs::RATE_SHOWN_KEY, -1), 0);

    // Replaces the store with a new one that loads the file, so the old pointer value must not be
    // used after this.
    PlayerData written = Reloaded(store);
    EXPECT_EQ(SaveControl::LastWonLevel(written), 0) << "the reset reached the file";
    EXPECT_EQ(written.towersBuild, 5);
    EXPECT_EQ(written.languageChosen, 7);
}

// The catalogue has main levels 0 to 5, so the fill stops before level 4 and covers 0 to 3.
TEST_F(ProgressTest, DevelopmentOperationsFillUpToTheLastButOneLevel) {
    SaveControl* store = MakeStore();
    SaveControl::ForceProgress();
    EXPECT_EQ(store->LastWonLevel(), 4) << "levels 0 to 3; level 4 is the last-but-one normal level";
    EXPECT_EQ(store->towersUsedToWin[0], 3);
    SaveControl::ForceStrawberries();
    // Four are counted although the catalogue has strawberries on two levels, so the fill does not
    // depend on its marks.
    EXPECT_EQ(store->CountStrawberries(), 4);
    SaveControl::ForceWarpDone();
    EXPECT_TRUE(store->warpSwitchesUnlocked);
    EXPECT_EQ(SaveControl::warpGot[3], 1);
    EXPECT_EQ(SaveControl::warpGot[4], -1);
    SaveControl::ForceStoneyDone();
    EXPECT_EQ(SaveControl::easterGot[0], 1);
    // Takes a count of its own and is not bound by the catalogue: 12 marks levels 0 to 11 as won,
    // beyond the six main levels.
    SaveControl::ForceProgressMany(12);
    EXPECT_EQ(store->LastWonLevel(), 12);
    EXPECT_EQ(SaveControl::LastWonLevel(Reloaded(store)), 12) << "each one saves";
}

TEST_F(ProgressTest, ASecondStoreRemovesItselfAndTheFirstStaysLive) {
    SaveControl* first = MakeStore();
    first->UpdateSaveStatus(0, 0, 0, 0, 0, true);
    // Held by a Ref because the object is about to be destroyed: the Ref then compares equal to
    // null, where a plain pointer would dangle.
    qv::Ref<SaveControl> second = MakeStore();
    // Lets a frame pass so that the removal of the second store is complete before the checks.
    engine->Step(1.0f / 60);
    EXPECT_EQ(SaveControl::instance.get(), first);
    EXPECT_EQ(second, nullptr) << "the second store is gone";
    EXPECT_EQ(first->towersUsedToWin.size(), 100u);
    EXPECT_EQ(SaveControl::strawberryGot.size(), 100u) << "the second store added no entries";
    EXPECT_EQ(first->LastWonLevel(), 1);
}

// No store is made here, so each call has to notice the missing instance, log once and return
// without writing a file.
TEST_F(ProgressTest, StaticOperationsWithoutAStoreOnlyLog) {
    SaveControl::ResetProgress();
    SaveControl::SetWarpSwitchesUnlocked();
    EXPECT_EQ(LogCount("Missing SaveControl"), 2u);
    EXPECT_TRUE(FileNames().empty());
}

} // namespace
