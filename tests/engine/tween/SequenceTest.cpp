/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and moves a single
 * playhead over it. The tests build a sequence from the fixture's MoveX and MoveY, step the engine
 * by hand and compare the two floats with positions worked out on the timeline. They also fix the
 * ownership rules: a tween taken into a sequence is driven by it, belongs to no other and is not
 * matched by id on its own. A sequence must be built before its first update, since later changes
 * are refused.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace qv;
using qv::testing::TweenFixture;
using qv::testing::Value;

namespace {

// The two floats that the sequences drive. The callbacks of the getters and setters point into
// this object, and Linear replaces the default ease so that expected values are simple proportions
// of the time.
class SequenceTest : public TweenFixture {
protected:
    Value x, y;
    TweenHandle MoveX(float end, float duration) {
        return Tweens::To(x.get(), x.set(), end, duration).SetEase(Ease::Linear);
    }
    TweenHandle MoveY(float end, float duration) {
        return Tweens::To(y.get(), y.set(), end, duration).SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, ChainedAppendsStartFromTheCurrentValue) {
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(5, 1)).Append(MoveX(10, 1));
    EXPECT_NEAR(s.Duration(), 2, 1e-9);
    Step(1.5f);
    EXPECT_NEAR(x.x, 7.5f, 1e-5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.x, 10);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertPlacesAtATimeAndLeavesItAloneUntilReached) {
    y.x = 42;
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(1, 2)).Insert(1, MoveY(2, 0.5f));
    Step(0.9f);
    EXPECT_FLOAT_EQ(y.x, 42);
    y.x = 40; // read when the playhead reaches it
    // Crosses the insert point at 1 within the step, so 0.25 s of the 0.5 s tween have run by
    // 1.25.
    Step(0.35f);
    EXPECT_NEAR(y.x, 40 + (2 - 40) * 0.5f, 1e-4f);
    // The inserted tween ends at 1.5, inside the 2 s already there, so the length does not grow.
    EXPECT_NEAR(s.Duration(), 2, 1e-9);
}

// The last item added starts at 1, not at the sequence's end at 2, so at 1.25 the joined tween is
// half done.
TEST_F(SequenceTest, JoinStartsWithTheLastAddedItem) {
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(1, 1)).Append(MoveX(2, 1))
                           .Join(MoveY(1, 0.5f));
    Step(1.25f);
    EXPECT_NEAR(y.x, 0.5f, 1e-5f);
    EXPECT_NEAR(x.x, 1.25f, 1e-5f);
    EXPECT_NEAR(s.Duration(), 2, 1e-9);
}

TEST_F(SequenceTest, IntervalsAndPrependsShiftTheTimeline) {
    // Prepending 1 s pushes everything back: the gap covers 1 to 1.5 and the move 1.5 to 2.5.
    SequenceHandle s = Tweens::NewSequence().AppendInterval(0.5f).Append(MoveX(1, 1))
                           .PrependInterval(1);
    EXPECT_NEAR(s.Duration(), 2.5, 1e-9);
    Step(1.5f);
    EXPECT_FLOAT_EQ(x.x, 0);
    Step(0.5f);
    EXPECT_NEAR(x.x, 0.5f, 1e-5f);

    // A tween's own delay takes up room on the timeline: 0.5 + 0.5 + 1 = 2.
    SequenceHandle p = Tweens::NewSequence().Append(MoveY(1, 1)).Prepend(MoveY(-1, 0.5f).SetDelay(0.5f));
    EXPECT_NEAR(p.Duration(), 2, 1e-9);
    Step(0.75f); // the prepended tween, half way
    EXPECT_NEAR(y.x, -0.5f, 1e-5f);
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrderWhenCrossed) {
    std::vector<std::pair<std::string, double>> calls;
    auto note = [&](std::string name) {
        return [&calls, name] { calls.emplace_back(name, Time::time()); };
    };
    // Added out of time order on purpose: the callback prepended last lands at time 0, yet OnStart
    // still comes before it, and OnComplete comes after the callback at the very end.
    SequenceHandle s = Tweens::NewSequence()
                           .Append(MoveX(1, 1))
                           .AppendCallback(note("after first"))
                           .InsertCallback(0.5f, note("inserted"))
                           .Append(MoveX(2, 1))
                           .AppendCallback(note("end"))
                           .PrependCallback(note("prepended"))
                           .OnStart(note("start"))
                           .OnComplete(note("complete"));
    Steps(8, 0.25f);
    std::vector<std::string> order;
    for (auto& c : calls) order.push_back(c.first);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "prepended", "inserted", "after first",
                                               "end", "complete"}));
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_NEAR(calls[2].second, 0.5, 1e-6);
    EXPECT_NEAR(calls[3].second, 1.0, 1e-6);
    EXPECT_FALSE(s.IsActive());
}

// The delay is repeated in each pass: one pass is 0.5 + 1 = 1.5 s and two are 3. At 1.75 the
// second pass is 0.25 s in, still waiting, and the callback at the head of the items waits with
// it.
TEST_F(SequenceTest, DelayOnASequenceIsPartOfItsTimeline) {
    int prepended = 0;
    SequenceHandle s = Tweens::NewSequence().PrependCallback([&] { ++prepended; })
                           .Append(MoveX(1, 1)).SetDelay(0.5f).SetLoops(2);
    EXPECT_NEAR(s.Duration(false), 1.5, 1e-9);
    EXPECT_NEAR(s.Duration(), 3, 1e-9);
    Step(0.25f);
    EXPECT_EQ(prepended, 0);
    Step(0.75f);
    EXPECT_EQ(prepended, 1);
    EXPECT_NEAR(x.x, 0.5f, 1e-5f);
    Step(0.75f); // second loop, still in its delay: rewound to the start
    EXPECT_FLOAT_EQ(x.x, 0);
    Step(0.5f);
    EXPECT_EQ(prepended, 2);
    EXPECT_NEAR(x.x, 0.25f, 1e-5f);
}

TEST_F(SequenceTest, RestartLoopsFinishTheLoopAndRewindToCapturedStarts) {
    x.x = 1;
    int ends = 0;
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(3, 1)).AppendCallback([&] { ++ends; })
                           .SetLoops(2);
    Step(0.5f);
    x.x = 100; // not re-read: loops reuse the first start
    // This step crosses the loop end at 1. The first pass must be finished, callback included,
    // before the second begins from the captured 1: 1 + 2 · 0.25 = 1.5.
    Step(0.75f);
    EXPECT_EQ(ends, 1) << "the rest of the first loop ran";
    EXPECT_NEAR(x.x, 1.5f, 1e-5f);
    Step(1.0f);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(x.x, 3);
}

TEST_F(SequenceTest, YoyoSequenceRunsBackAndEndsOnItsStartValues) {
    // One pass is 2 s, so at 2.5 the playhead is back at 1.5, and at 3.5 it is at 0.5, where y has
    // already been returned to its start.
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(10, 1)).Append(MoveY(5, 1))
                           .SetLoops(2, LoopType::Yoyo);
    Step(1.5f);
    EXPECT_FLOAT_EQ(x.x, 10);
    EXPECT_NEAR(y.x, 2.5f, 1e-5f);
    Step(1.0f); // 0.5 s into the way back
    EXPECT_NEAR(y.x, 2.5f, 1e-5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(y.x, 0);
    EXPECT_NEAR(x.x, 5, 1e-5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.x, 0);
    EXPECT_FLOAT_EQ(y.x, 0);
    EXPECT_FALSE(s.IsActive());
}

// The tween itself is linear, so the 0.25 comes from the sequence's ease: 0.5² of the timeline.
TEST_F(SequenceTest, EaseOnASequenceReshapesItsTimeline) {
    Tweens::NewSequence().Append(MoveX(1, 1)).SetEase(Ease::InQuad);
    Step(0.5f);
    EXPECT_NEAR(x.x, 0.25f, 1e-5f);
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    // The inner sequence covers 1 to 3 of its parent. At 2.5 it is 1.5 s in, half way through y's
    // return to 0, and it stays active until the parent passes 3.
    SequenceHandle inner = Tweens::NewSequence().Append(MoveY(1, 1)).Append(MoveY(0, 1));
    Tweens::NewSequence().Append(MoveX(1, 1)).Append(inner);
    Step(1.5f);
    EXPECT_NEAR(y.x, 0.5f, 1e-5f);
    Step(1.0f);
    EXPECT_NEAR(y.x, 0.5f, 1e-5f);
    EXPECT_TRUE(inner.IsActive());
}

TEST_F(SequenceTest, AFailedTweenIsDroppedAndTheSequenceGoesOn) {
    GameObject* doomed = GameObject::Create("doomed");
    bool completed = false;
    // The two tweens share the start, and the longer one keeps the length at 2 s, so the loss of
    // the first must neither shorten the run nor hold back OnComplete.
    SequenceHandle s = Tweens::NewSequence()
                           .Append(Tweens::MoveLocal(doomed->transform(), {4, 0}, 1))
                           .Join(MoveX(1, 2))
                           .OnComplete([&] { completed = true; });
    Step(0.5f);
    Object::Destroy(doomed);
    Step(0.5f);
    Step(1.0f);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(x.x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ChangesAfterTheFirstUpdateAreIgnored) {
    SequenceHandle s = Tweens::NewSequence().Append(MoveX(1, 1));
    Step(0.25f);
    TweenHandle late = MoveY(1, 1);
    s.Append(late).AppendInterval(5).AppendCallback([] {});
    EXPECT_TRUE(Warned("Append ignored, it has already started"));
    EXPECT_TRUE(Warned("AppendInterval ignored"));
    EXPECT_NEAR(s.Duration(), 1, 1e-9);
    EXPECT_TRUE(late.IsActive()) << "a refused tween plays on its own";
    Step(1.0f);
    EXPECT_FALSE(s.IsActive());
}

// Both refused appends leave the second sequence empty, hence its length of 0.
TEST_F(SequenceTest, ATweenBelongsToOneSequenceAtMost) {
    TweenHandle shared = MoveX(1, 1);
    SequenceHandle first = Tweens::NewSequence().Append(shared);
    SequenceHandle second = Tweens::NewSequence().Append(shared);
    second.Append(second);
    EXPECT_TRUE(Warned("already belongs to a sequence"));
    EXPECT_TRUE(Warned("cannot hold itself"));
    EXPECT_NEAR(second.Duration(), 0, 1e-9);
}

TEST_F(SequenceTest, CompleteJumpsToTheEndAndSkipsInnerCallbacksUnlessAsked) {
    for (bool withCallbacks : {false, true}) {
        int inner = 0, completed = 0;
        // Both passes of the loop drive the same float, so it is reset for the second.
        x.x = 0;
        SequenceHandle s = Tweens::NewSequence().Append(MoveX(3, 1)).AppendCallback([&] { ++inner; })
                               .OnComplete([&] { ++completed; });
        // Callbacks placed on the timeline are optional here, but OnComplete runs either way.
        s.Complete(withCallbacks);
        EXPECT_FLOAT_EQ(x.x, 3);
        EXPECT_EQ(inner, withCallbacks ? 1 : 0);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

// Just the first sequence counts. Its inner tween shares the id but adds nothing to the count, and
// the second sequence has no id, so its tween keeps playing.
TEST_F(SequenceTest, KillByIdMatchesSequencesNotTheirTweens) {
    Tweens::NewSequence().Append(MoveX(1, 1).SetId("fx")).SetId("fx");
    Tweens::NewSequence().Append(MoveY(1, 1).SetId("fx"));
    EXPECT_EQ(tweens().Kill("fx"), 1);
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.x, 0);
    EXPECT_NEAR(y.x, 0.5f, 1e-5f);
}

} // namespace
