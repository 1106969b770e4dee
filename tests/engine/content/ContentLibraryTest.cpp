/*
 * Checks how ContentLibrary searches its list of content folders. The fixture starts with the test
 * content as the only folder, and each test calls SetFolders to replace that list, then looks at
 * which file a name leads to or which names are listed.
 */
#include <algorithm>

#include "ContentTestSupport.h"

using namespace qv;
using namespace qv::testing;

namespace {

using ContentLibraryTest = ContentTest;

TEST_F(ContentLibraryTest, EarlierFoldersWinAndLaterOnesFillIn) {
    library.SetFolders({std::string(QUORVANE_TEST_DATA) + "/content-override", FixturePath("")});
    GameObject* spark = library.Instantiate("spark");
    GameObject* puff = library.Instantiate("effects/puff");
    ASSERT_NE(spark, nullptr);
    ASSERT_NE(puff, nullptr);
    // Both folders have a spark and the first listed wins; puff is found only in the second.
    EXPECT_EQ(spark->GetComponent<Gadget>()->label, "override spark");
    EXPECT_EQ(puff->GetComponent<Gadget>()->label, "puff");
}

TEST_F(ContentLibraryTest, ChangingFoldersForgetsWhatWasRead) {
    auto fromFixtures = library.FindTemplate("spark");
    library.SetFolders({std::string(QUORVANE_TEST_DATA) + "/content-override"});
    auto fromOverride = library.FindTemplate("spark");
    ASSERT_NE(fromOverride, nullptr);
    EXPECT_NE(fromOverride, fromFixtures);
    // The new list replaces the old one, so a template only the fixtures have is gone.
    EXPECT_EQ(library.FindTemplate("effects/puff"), nullptr);
}

TEST_F(ContentLibraryTest, NamesListEveryFileOnceWithSubfolders) {
    library.SetFolders({std::string(QUORVANE_TEST_DATA) + "/content-override", FixturePath("")});
    std::vector<std::string> names = library.TemplateNames();
    // Both folders hold this name, yet it must be listed once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "spark"), 1);
    EXPECT_NE(std::find(names.begin(), names.end(), "effects/puff"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "broken/cycle-a"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(library.SceneNames(), (std::vector<std::string>{"broken-scene", "title"}));
}

} // namespace
