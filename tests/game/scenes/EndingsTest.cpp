/*
 * Runs the end of the campaign without a window: the secret ending, the reset button and the
 * screens between levels. The fixture brings up a silent engine, a small catalogue and a progress
 * store, and the tests move time on by single frames or by seconds. The scripts under test are put
 * together by hand on inactive objects and switched on once their fields are set. Results are read
 * from the active scene, the labels and the store.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/board/Stoney.h"
#include "game/content/App.h"
#include "game/content/Catalogue.h"
#include "game/level/GameManager.h"
#include "game/progress/SaveControl.h"
#include "game/scenes/FinalLevelScript.h"
#include "game/scenes/ResetProgressScript.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

namespace {

// A progress store over a fresh folder and the catalogue of tests/data/endings (five levels
// with an easter stone each, the game's own end screen "END").
class Endings : public ::testing::Test {
public:
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        // Set before the store is made further down, so that progress goes to the temporary
        // folder.
        engine->application.persistentDataPath = temp.path();
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));
        std::string error;
        catalogue = Catalogue::Read(std::string(QUORVANE_TEST_DATA) + "/endings/catalogue.json", error);
        ASSERT_TRUE(catalogue) << error;
        App::AddLoaded(catalogue->app);
        engine->scenes.SetBuildList({"TITLE", "LOADER", "C0", "C1", "C2", "C3", "C4", "END"});
        qv::GameObject* storeObject = qv::GameObject::Create("SaveControl");
        storeObject->SetActive(false);
        store = storeObject->AddComponent<SaveControl>();
        storeObject->SetActive(true);
        Frame();
    }
    // The runner was made on a reference to the engine, so it goes first. Tests also call this in
    // mid-run to start afresh; resetting an empty pointer again is harmless. The raw pointers log
    // and store must not be used until SetUp has set them anew.
    void TearDown() override {
        runner.reset();
        engine.reset();
    }
    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }
    std::string Scene() { return engine->scenes.GetActiveScene().name(); }

    qv::test::TempFolder temp{"qv-endings"};
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
    std::unique_ptr<Catalogue> catalogue;
    SaveControl* store = nullptr;
};

// The final level's statues light for the easter stones of the first four easter levels; only
// all four lit open the secret ending, which ends on the end screen.
TEST_F(Endings, TheSecretEndingNeedsAllFourStatuesLit) {
    struct Case {
        std::vector<int> found;
        bool opens;
    };
    // The second case also has four stones, but one is from level 4 in place of level 3, so the
    // number alone must not open the ending. The third finds the right four in reverse order,
    // which must not matter.
    const Case cases[] = {{{0, 1, 2}, false}, {{0, 1, 2, 4}, false}, {{3, 2, 1, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.found.size() << " found, last " << c.found.back());
        // gtest has already run SetUp once; another round gives each case an engine and a store of
        // its own, without the stones of the case before.
        TearDown();
        SetUp();
        // The 1 marks the easter stone as found; the reset test below passes 0 in its place.
        for (int level : c.found) store->UpdateSaveStatus(level, 0, 0, 1, 0, true);

        qv::GameObject* finalLevel = qv::GameObject::Create("Final");
        // Kept inactive until the statues and the underworld are in place, so the script does not
        // start with an empty list.
        finalLevel->SetActive(false);
        auto* script = finalLevel->AddComponent<FinalLevelScript>();
        std::vector<qv::Animator*> statues;
        for (int k = 0; k < FinalLevelScript::STATUES; ++k) {
            qv::GameObject* statue = qv::GameObject::Create("Statue" + std::to_string(k), finalLevel);
            statues.push_back(statue->AddComponent<qv::Animator>());
            script->ss.emplace_back(statue->AddComponent<Stoney>());
        }
        script->underworld = qv::GameObject::Create("Underworld", finalLevel);
        // The tilt is the measure of the rise: still 40 degrees means nothing moved, 0 means it
        // has come up.
        script->underworld->transform().SetLocalRotation(qv::Quaternion::Euler({0, 0, 40}));
        finalLevel->SetActive(true);
        Frame();
        EXPECT_EQ(script->allDone, c.opens);

        script->GoPlay();
        // The extra 0.1 s leaves room for frame steps, so the rise is over when the angle is read.
        Run(FinalLevelScript::RISE_TIME + 0.1);
        const float turned = script->underworld->transform().localEulerAngles().z;
        if (!c.opens) {
            EXPECT_NEAR(turned, 40.0f, 0.01f) << "nothing moves";
            // Waits well beyond the rise, so that an ending that merely came late would be caught
            // too.
            Run(5.0);
            EXPECT_NE(Scene(), "END");
            continue;
        }
        // A full turn is the same pose as none, and the remainder folds it: (360 + 360) mod 360 =
        // 0.
        EXPECT_NEAR(std::fmod(turned + 360.0f, 360.0f), 0.0f, 0.01f) << "the hidden structure has risen";
        EXPECT_NE(Scene(), "END") << "the white comes up first";
        Run(FinalLevelScript::WHITE_TIME + 0.1);
        EXPECT_EQ(Scene(), "END");
    }
}

// The reset button counts down "3", "2", "1" and resets only at the fourth click, each within
// 1.5 s of the one before; a pause brings the label back and the count starts over.
TEST_F(Endings, TheResetButtonResetsOnlyAtItsLastClick) {
    for (int level = 0; level < 3; ++level) store->UpdateSaveStatus(level, 0, 0, 0, 0, true);
    store->Save();
    // Counts from one where the levels count from zero: winning levels 0, 1 and 2 gives 3, and 0
    // means nothing won.
    ASSERT_EQ(store->LastWonLevel(), 3);

    qv::GameObject* button = qv::GameObject::Create("Reset");
    button->SetActive(false);
    auto* label = button->AddComponent<qv::Text>();
    auto* reset = button->AddComponent<ResetProgressScript>();
    reset->buttonText = label;
    button->SetActive(true);
    Frame();
    EXPECT_EQ(label->text(), ResetProgressScript::ResetProgressText());

    // Time runs before the click, so the argument is the pause since the previous one. The frame
    // afterwards lets the label catch up before it is read.
    auto click = [&](double after) {
        Run(after);
        reset->ResetProgress();
        Frame();
    };
    click(0.1);
    EXPECT_EQ(label->text(), "3");
    click(1.0);
    EXPECT_EQ(label->text(), "2");
    // Longer than the 1.5 s allowed, so the two clicks so far are forgotten.
    Run(2.0);
    EXPECT_EQ(label->text(), ResetProgressScript::ResetProgressText()) << "too slow: the count starts over";
    EXPECT_EQ(store->LastWonLevel(), 3);

    // Starting at "3" again shows that the count was dropped; had the two earlier clicks still
    // counted, the second click here would be the fourth and would reset the store.
    for (const char* shown : {"3", "2", "1"}) {
        click(1.2);
        EXPECT_EQ(label->text(), shown);
        EXPECT_EQ(store->LastWonLevel(), 3) << "no reset before the last click";
    }
    click(1.2);
    EXPECT_EQ(store->LastWonLevel(), 0) << "the fourth quick click resets";
}

// The words of the screens between levels stay centred on every screen shape, not only at 4:3.
TEST_F(Endings, TheEndingScreensTextsAreCentredAtEveryShape) {
    struct Shape {
        int w, h;
    };
    for (const char* scene : {"END", "FAKEEND", "RATEME"}) {
        // Wide (16:9), 4:3 and very wide (7:3), with their middles at 640, 480 and 840 pixels.
        for (const Shape shape : {Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720}}) {
            SCOPED_TRACE(testing::Message() << scene << " at " << shape.w << "x" << shape.h);
            // The size is set before the scene loads and the frame runs, so the layout is worked
            // out for this shape.
            engine->screen.width = shape.w;
            engine->screen.height = shape.h;
            ASSERT_TRUE(engine->scenes.LoadSceneNow(scene)) << "no scene " << scene;
            Frame();
            const std::vector<qv::Text*> texts = qv::GameObject::FindObjectsOfType<qv::Text>();
            // With no texts the loop below would check nothing and pass.
            ASSERT_FALSE(texts.empty());
            for (qv::Text* text : texts) {
                auto* canvas = text->gameObject().GetComponentInParent<qv::Canvas>();
                ASSERT_NE(canvas, nullptr);
                const qv::Vec2 screen{static_cast<float>(shape.w), static_cast<float>(shape.h)};
                // Text rectangles are in canvas units; this turns them into pixels of the given
                // screen, where the middle is known.
                const qv::Rect at = canvas->CanvasToScreen(qv::CanvasRectOf(text->gameObject()), screen);
                // Compares the middle of the rectangle, not its left edge: a text 400 wide at x =
                // 440 has its middle at 440 + 200 = 640, right for a width of 1280. One pixel of
                // rounding is allowed, and the height is not checked.
                EXPECT_NEAR(at.x + at.width / 2, shape.w / 2.0f, 1.0f) << text->gameObject().name;
            }
        }
    }
}

} // namespace
