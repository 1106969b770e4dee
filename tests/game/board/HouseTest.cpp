/*
 * Checks how a house turns the units that reach it into a powered state, marker states and marker
 * movement. The tests load a small level from text, then feed the house through Tile::PowerChange,
 * a real tower or a hand-written resource list and read HouseScript. Arrivals are recorded in
 * currentResources, and UpdateResources works out powered and the markers from that record. The
 * win sequence also uses a static delay that the houses share, so the order of the
 * MapFinishedTween calls decides whose markers go first.
 */
#include <cmath>

#include "BoardTestKit.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/HouseScript.h"

namespace {

// A marker state is 0 while its need is unmet and equals the need, 1 or -1, once a unit has
// claimed it. A row with no markers must expect no shaking, since the test detects a shake by
// marker movement.
struct NeedsCase {
    const char* name;
    const char* house; // the house piece's extra keys
    std::vector<int> arrivals;
    bool powered;
    std::vector<int> markers; // marker states after the arrivals; empty: no markers
    bool shakes;
};

class HouseScriptNeeds : public BoardTest, public ::testing::WithParamInterface<NeedsCase> {};

// The house's record must equal the arrivals in full: a unit that claims no marker is still kept,
// and so is one that reaches a creeped house.
TEST_P(HouseScriptNeeds, AreMatchedInArrivalOrder) {
    const NeedsCase& c = GetParam();
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   std::string(R"({"kind": "house", "at": [2, 1], )") + c.house + "}")));
    Settle();
    Tile* t = At(2, 1);
    auto* house = t->GetHouse()->GetComponent<HouseScript>();
    std::vector<qv::Vec3> base;
    for (auto& m : house->markers) base.push_back(m->transform().localPosition());
    bool shook = false;
    for (int unit : c.arrivals) {
        t->PowerChange(nullptr, unit, false);
        // Ten frames are sampled after each unit, because a shake may be back at rest by the time
        // the half second below has passed.
        for (int frame = 0; frame < 10; ++frame) {
            runner->StepFrame(qv::HeadlessRunner::kFrameStep);
            for (size_t i = 0; i < house->markers.size(); ++i)
                if (std::abs(house->markers[i]->transform().localPosition().x - base[i].x) > 1e-5f)
                    shook = true;
        }
    }
    Run(0.5);
    EXPECT_EQ(house->currentResources, c.arrivals);
    EXPECT_EQ(house->powered, c.powered);
    ASSERT_EQ(house->markers.size(), c.markers.size());
    for (size_t i = 0; i < c.markers.size(); ++i) EXPECT_EQ(house->MarkerState(i), c.markers[i]) << "marker " << i;
    EXPECT_EQ(shook, c.shakes);
}

// In order_matters the needs are -1, 1, -1: the 1 passes over the first marker and claims the
// second, then the -1 claims the first rather than the third, which leaves -1, 1, 0 and an
// unpowered house. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseScriptNeeds,
    ::testing::Values(
        NeedsCase{"water_then_energy", R"("needs": [1, -1])", {-1, 1}, true, {1, -1}, false},
        NeedsCase{"third_unit_claims_nothing", R"("needs": [1, 1])", {1, 1, 1}, true, {1, 1}, false},
        NeedsCase{"unwanted_type_shakes", R"("needs": [1])", {-1}, false, {0}, true},
        NeedsCase{"powered_house_does_not_shake", R"("needs": [1])", {1, -1}, true, {1}, false},
        NeedsCase{"creeped_house_is_never_powered", R"("needs": [1], "creep": true)", {1, 1}, false, {0}, false},
        NeedsCase{"four_needs_count_any_type", R"("needs": [1, 1, 1, 1], "ignoreType": true)", {-1, -1, 1, -1}, true, {}, false},
        NeedsCase{"four_needs_not_yet", R"("needs": [1, 1, 1, 1], "ignoreType": true)", {1, 1, 1}, false, {}, false},
        NeedsCase{"ignored_types_are_counted_only", R"("needs": [1, 1], "ignoreType": true)", {-1, -1}, true, {}, false},
        NeedsCase{"order_matters", R"("needs": [-1, 1, -1])", {1, -1}, false, {-1, 1, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Markers are 0.26 apart and centred on the house: marker i of n, counted from 0, stands at (i -
// (n - 1) / 2) * 0.26, so two markers give -0.13 and 0.13.
TEST_F(BoardTest, MarkersStandAboveTheHouseByCount) {
    struct Case {
        const char* needs;
        std::vector<float> dx;
    };
    for (const Case& c : {Case{"[1]", {0}}, Case{"[1, -1]", {-0.13f, 0.13f}},
                          Case{"[1, -1, 1]", {-0.26f, 0, 0.26f}}}) {
        ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                       std::string(R"({"kind": "house", "at": [1, 2], "needs": )") + c.needs + "}")));
        Run(0.1);
        auto* house = At(1, 2)->GetHouse()->GetComponent<HouseScript>();
        qv::Vec3 p = house->transform().position();
        ASSERT_EQ(house->markers.size(), c.dx.size());
        for (size_t i = 0; i < c.dx.size(); ++i) {
            qv::Vec3 m = house->markers[i]->transform().position();
            EXPECT_NEAR(m.x, p.x + c.dx[i], 1e-5) << c.needs;
            EXPECT_NEAR(m.y, p.y + 0.4f, 1e-5) << c.needs;
            EXPECT_EQ(house->markers[i]->name, "marker" + std::to_string(i + 1));
        }
    }
}

TEST_F(BoardTest, ARestoredShorterCountFlashesDarkAndDipsTheMarker) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   R"({"kind": "house", "at": [2, 1], "needs": [1, 1]})")));
    Settle();
    auto* house = At(2, 1)->GetHouse()->GetComponent<HouseScript>();
    At(2, 1)->PowerChange(nullptr, 1, false);
    At(2, 1)->PowerChange(nullptr, 1, false);
    Run(0.5);
    ASSERT_TRUE(house->powered);
    float baseY = house->markers[1]->transform().localPosition().y;
    house->currentResources = {1}; // as the history restore leaves it
    house->UpdateResources(0);
    EXPECT_FALSE(house->powered);
    EXPECT_EQ(house->sprite->material().GetColor("_FlashColor"), (qv::Color{0.3f, 0.3f, 0.3f, 0}));
    EXPECT_EQ(house->MarkerState(0), 1);
    EXPECT_EQ(house->MarkerState(1), 0);
    // One short step of 0.03 s catches the marker on its way down; half a second later it must be
    // back at its resting height.
    runner->StepFrame(0.03f);
    EXPECT_LT(house->markers[1]->transform().localPosition().y, baseY - 0.05f) << "the marker dips";
    EXPECT_NEAR(house->markers[0]->transform().localPosition().y, baseY, 1e-5);
    Run(0.5);
    EXPECT_NEAR(house->markers[1]->transform().localPosition().y, baseY, 1e-5);
}

TEST_F(BoardTest, CreepLeavingAHouseLetsItsUnitsCountAgain) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   R"({"kind": "house", "at": [2, 1], "needs": [1], "creep": true})")));
    Settle();
    auto* house = At(2, 1)->GetHouse()->GetComponent<HouseScript>();
    EXPECT_TRUE(house->creeped);
    EXPECT_TRUE(house->animator->GetBool("creep"));
    // The unit is recorded while creep holds the house but does not count. Once the flag is
    // cleared, a recount from the record powers the house without a new arrival.
    At(2, 1)->PowerChange(nullptr, 1, false);
    EXPECT_FALSE(house->powered);
    house->SetCreeped(false);
    house->UpdateResources(0);
    EXPECT_TRUE(house->powered);
    Run(0.1);
    EXPECT_EQ(house->animator->GetInteger("power"), 1);
}

TEST_F(BoardTest, PendingEnergyMarksAnUnpoweredHouseUntilItArrives) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", "E . . . .", ". . . . .")",
                                   R"({"kind": "house", "at": [1, 1], "needs": [1]})")));
    Settle();
    auto* house = At(1, 1)->GetHouse()->GetComponent<HouseScript>();
    Place(2, 0, 1); // side: (1, 1) first, next frame
    // No frame has run since the tower was placed, so the energy is still under way and the house
    // is pending, not yet powered.
    EXPECT_TRUE(house->pendingPowered);
    Run(0.1);
    EXPECT_FALSE(house->pendingPowered);
    EXPECT_TRUE(house->powered);
}

TEST_F(BoardTest, WinSequenceTakesMarkersAwayOneByOne) {
    ASSERT_TRUE(LoadText(LevelText(R"(". . . . .", ". . . . .", ". . . . .", ". . . . .")",
                                   R"({"kind": "house", "at": [1, 1], "needs": [1, 1, 1]},
                                      {"kind": "house", "at": [3, 1], "needs": [-1, -1, -1]})")));
    Settle();
    qv::ObjectTemplate bubble;
    bubble.name = "bubble";
    gm->bubbleSmile = std::make_shared<qv::ObjectTemplate>(bubble);
    auto* first = At(1, 1)->GetHouse()->GetComponent<HouseScript>();
    auto* second = At(3, 1)->GetHouse()->GetComponent<HouseScript>();
    // A Ref turns false once its object is destroyed, so the test can still ask about a marker
    // that is gone, where a plain pointer would dangle.
    qv::Ref<qv::GameObject> lastOfFirst = first->markers[2];
    qv::Ref<qv::GameObject> firstOfSecond = second->markers[0];
    // Set by hand because the value is static. The first house's markers then start at 0.80, 0.92
    // and 1.04 s and the second's at 1.16, 1.28 and 1.40 s, which leaves the delay at 1.52.
    HouseScript::currentMarkerDelay = 0.8f;
    first->MapFinishedTween();
    second->MapFinishedTween();
    EXPECT_NEAR(HouseScript::currentMarkerDelay, 0.8f + 6 * 0.12f, 1e-5);
    qv::Ref<qv::GameObject> bubble1 = first->gameObject().FindChild("bubble");
    qv::Ref<qv::GameObject> bubble2 = second->gameObject().FindChild("bubble");
    ASSERT_TRUE(bubble1 && bubble2);
    double t0 = engine->time.time;
    // The marker that starts at 1.04 s and shrinks for 0.2 s ends at 1.24 s, so it is looked for
    // 0.03 s before and after that, at 1.21 and 1.27 s.
    RunTo(t0, 0.8 + 0.24 + 0.17);
    EXPECT_TRUE(lastOfFirst);
    RunTo(t0, 0.8 + 0.24 + 0.23);
    EXPECT_FALSE(lastOfFirst) << "third marker: 0.8 + 0.24 s, then 0.2 s of shrinking";
    EXPECT_TRUE(firstOfSecond);
    RunTo(t0, 0.8 + 0.36 + 0.23);
    EXPECT_FALSE(firstOfSecond);
    // Bubbles: the smile stays 1.5 s, and the second came 0.36 s after the first.
    RunTo(t0, 2.7 - 0.03);
    EXPECT_TRUE(bubble1);
    RunTo(t0, 2.7 + 0.03);
    EXPECT_FALSE(bubble1);
    EXPECT_TRUE(bubble2);
    RunTo(t0, 3.06 + 0.03);
    EXPECT_FALSE(bubble2);
}

} // namespace
