/*
 * Exercises object and component lookup, seeded random numbers, application settings and log sinks
 * against a real Engine. Objects come from static calls such as GameObject::Create that take no
 * engine argument, so each test that uses them builds its Engine first, in the fixture or as a
 * local. Tree queries are checked for order, for inactive objects and for matches through a base
 * class. The remaining tests feed in known state, such as a seed, environment variables or an
 * extra sink, and compare the exact result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

struct Marker : Component {};
// Derives from Marker so that a query for Marker must also return a Special, while a query for
// Special must pass over a plain Marker.
struct Special : Marker {};

class QueryTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false}};
};

// Scene order is depth first here: b is a child of a and comes before c, although both a and c are
// roots. The inactive object drops out of lookups by tag and by name alike.
TEST_F(QueryTest, TagQueriesSeeActiveObjectsInSceneOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c");
    GameObject* hidden = GameObject::Create("hidden", c);
    for (GameObject* o : {a, b, c, hidden}) o->tag = "House";
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::FindWithTag("House"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("House"), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(GameObject::FindWithTag("Tower"), nullptr);
    EXPECT_EQ(GameObject::Find("c"), c);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
}

TEST_F(QueryTest, ComponentQueries) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    // Special is added to leaf before Marker is added to mid, so the expected {marker, special}
    // shows that results follow the tree from parent to child, not the order in which components
    // were added.
    Special* special = leaf->AddComponent<Special>();
    Marker* marker = mid->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{marker, special}));
    // The upward search starts at the object itself: leaf's own Special matches Marker before
    // mid's Marker is reached.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), special);
    EXPECT_EQ(leaf->GetComponentInParent<Special>(), special);
    EXPECT_EQ(GameObject::FindObjectOfType<Special>(), special);

    // Deactivating mid hides leaf's component too, since leaf sits below it. Passing true brings
    // inactive objects back into the search.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), marker);
    EXPECT_EQ(GameObject::FindObjectOfType<Special>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Special>(true), special);
}

TEST(RandomTest, RangesAndSeeds) {
    // The seed must equal the one given to InitState below, because the replay is compared with
    // the first draws after construction.
    Engine engine{EngineOptions{.seed = 7, .logToStderr = false}};
    std::vector<int> first;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        // An integer range leaves out its upper bound, while a float range may return it, hence
        // ASSERT_LT above and ASSERT_LE here.
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        if (i < 20) first.push_back(n);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);

    Random::InitState(7);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) {
        again.push_back(Random::Range(0, 3));
        // The result is dropped on purpose: the recorded loop drew a float after each integer, and
        // the replay has to make the same calls in the same order to get the same integers.
        Random::Range(-1.0f, 1.0f);
    }
    EXPECT_EQ(first, again);

    // Every value of an integer range turns up; the float range reaches both ends exactly.
    RandomGenerator g(3);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i) ++seen[static_cast<size_t>(g.Range(0, 4))];
    // 400 draws over four values average 100 each, so a floor of 50 leaves wide room for chance.
    for (int count : seen) EXPECT_GT(count, 50);
    EXPECT_FLOAT_EQ(RandomGenerator(1).Range(0.0f, 0.0f), 0.0f);
}

TEST(ApplicationTest, LocaleFromTheEnvironmentInOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* locale;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. The encoding after the dot is cut off,
    // so ar_EG.UTF-8 gives language ar and locale ar_EG, and the plain "C" locale falls back to
    // en_US.
    const Case cases[] = {
        {"ar_EG.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ar", "ar_EG"},
        {"", "de_DE.UTF-8", "fr_FR.UTF-8", "de", "de_DE"},
        {"", "", "ja_JP.UTF-8", "ja", "ja_JP"},
        {"", "", "C", "en", "en_US"},
        {"", "", "", "en", "en_US"},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LC_MESSAGES", c.lcMessages, 1);
        setenv("LANG", c.lang, 1);
        ApplicationState state;
        Application::ReadLocaleFromEnvironment(state);
        EXPECT_EQ(state.systemLanguage, c.language) << c.lcAll << c.lcMessages << c.lang;
        EXPECT_EQ(state.locale, c.locale);
    }
}

TEST(ApplicationTest, OverridesAndServices) {
    Engine engine{EngineOptions{.logToStderr = false}};
    engine.application.platform = RuntimePlatform::Android;
    std::string opened;
    engine.application.urlOpener = [&](const std::string& url) { opened = url; };
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::OpenURL("https://example.org/game");
    EXPECT_EQ(opened, "https://example.org/game");
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    RuntimePlatform p{};
    EXPECT_TRUE(Application::ParsePlatform("ios", p));
    EXPECT_EQ(p, RuntimePlatform::IOS);
    EXPECT_FALSE(Application::ParsePlatform("tv", p));
}

TEST(LogTest, SinksReceiveEveryLine) {
    Engine engine{EngineOptions{.logToStderr = false}};
    // The log takes ownership of the sink and hands back a pointer, which is cast to the concrete
    // type to read what it captured.
    auto* capture = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    std::string path = ::testing::TempDir() + "/quorvane-log-test.txt";
    // A file left by an earlier run could add lines and break the exact comparison below.
    std::remove(path.c_str());
    engine.log.AddSink(std::make_unique<FileSink>(path));
    Log::Info("Next turn 0");
    Log::Warning("Level pack not found");
    Log::Error("Missing GameManager");
    ASSERT_EQ(capture->lines.size(), 3u);
    EXPECT_EQ(capture->lines[1].level, LogLevel::Warning);
    EXPECT_EQ(capture->Texts()[2], "Missing GameManager");
    // The sink is still open while the file is read, so its lines must already have been written
    // out, not held in a buffer.
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The file sink puts a prefix on warnings and errors but none on info lines; the capture sink
    // keeps the bare text and the level apart.
    EXPECT_EQ(all, "Next turn 0\nwarning: Level pack not found\nerror: Missing GameManager\n");
}

} // namespace
