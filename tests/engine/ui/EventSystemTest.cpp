/*
 * Drives UI events from a pointer or a move to the widget that answers: raycasts, button states
 * and clicks, selection, navigation, sliders and triggers. Many tests call ProcessPointer directly
 * with a pointer id, a position and whether it is down. The event system compares each call with
 * the last state of that pointer, so a click takes a down call and then an up call. The selected
 * object is shared state that Move and Submit act on. The tests that turn on readInput go through
 * engine.Step instead.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"

namespace qv {
namespace {

using test::UiFixture;

class RaycastTest : public UiFixture {};

TEST_F(RaycastTest, TopmostFirstAndOnlyRayTargets) {
    UiImage* back = ImageAt("Back", {100, 100, 200, 100});
    UiImage* front = ImageAt("Front", {150, 120, 50, 50});
    UiImage* ghost = ImageAt("Ghost", {150, 120, 50, 50});
    ghost->raycastTarget = false;

    // The point lies in all three rects. Ghost was added last and would come first, but it is no
    // ray target and is left out. Front was added after Back, so it is hit before it.
    std::vector<RaycastHit> hits = events->RaycastAll({160, 130});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].graphic, front);
    EXPECT_EQ(hits[1].graphic, back);
    ASSERT_EQ(events->RaycastAll({110, 110}).size(), 1u);
    EXPECT_EQ(events->RaycastAll({110, 110})[0].graphic, back);
    EXPECT_TRUE(events->RaycastAll({50, 50}).empty());
}

TEST_F(RaycastTest, InactiveAndDisabledGraphicsAreNotHit) {
    // Both images cover the tested point, so only their inactive or disabled state can keep them
    // out of the result.
    UiImage* hidden = ImageAt("Hidden", {0, 0, 100, 100});
    hidden->gameObject().SetActive(false);
    UiImage* off = ImageAt("Off", {0, 0, 100, 100});
    off->SetEnabled(false);
    EXPECT_TRUE(events->RaycastAll({10, 10}).empty());
}

TEST_F(RaycastTest, HigherCanvasOrderAndLayerComeFirstWhateverTheSceneOrder) {
    struct Case {
        const char* layer;
        int order;
        bool secondOnTop;
    };
    // The layer is compared before the order: overEverything wins even at -5, and Default loses
    // even at 5. Within GUI the order decides, and at 0 the canvas that comes later in the scene
    // is on top.
    for (Case c : {Case{"GUI", 1, true}, Case{"GUI", -1, false}, Case{"GUI", 0, true},
                   Case{"overEverything", -5, true}, Case{"Default", 5, false}}) {
        UiImage* first = ImageAt("First", {0, 0, 100, 100});
        GameObject* otherObject = GameObject::Create("Other canvas");
        Canvas* other = otherObject->AddComponent<Canvas>();
        other->sortingLayerName = c.layer;
        other->sortingOrder = c.order;
        UiImage* second = ImageAt("Second", {0, 0, 100, 100}, otherObject);

        std::vector<RaycastHit> hits = events->RaycastAll({50, 50});
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].graphic, c.secondOnTop ? second : first) << c.layer << " " << c.order;
        // Both objects go at once, before the next case. Images left over would also lie under the
        // point and raise the hit count above two.
        Object::DestroyImmediate(otherObject);
        Object::DestroyImmediate(&first->gameObject());
    }
}

TEST_F(RaycastTest, ARayTargetImageBlocksTheButtonUnderIt) {
    int clicks = 0;
    ButtonAt("Button", {100, 100, 200, 100}, &clicks);
    // Covers the left half of the button, x from 100 to 200. It handles no clicks itself, yet as a
    // ray target outside the button's hierarchy it stops them.
    UiImage* cover = ImageAt("Cover", {100, 100, 100, 100});

    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    Click({250, 150}); // beside the cover
    EXPECT_EQ(clicks, 1);
    cover->raycastTarget = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 2);
}

TEST_F(RaycastTest, LabelOnAButtonPassesTheClickToTheButton) {
    int clicks = 0;
    Button* button = ButtonAt("Button", {100, 100, 200, 100}, &clicks);
    // Unlike the cover in the test above, the label is a child of the button, so a click it does
    // not handle goes up to its parent.
    UiImage* label = ImageAt("Label", {10, 10, 50, 20}, &button->gameObject());
    label->raycastTarget = true;
    Click({120, 115});
    EXPECT_EQ(clicks, 1);
}

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        button = ButtonAt("Button", {100, 100, 200, 100}, &clicks);
        image = button->gameObject().GetComponent<UiImage>();
        // Five different colours, so the image's colour alone tells which state is shown.
        button->colors.normal = Color(1, 1, 1);
        button->colors.highlighted = Color(0.9f, 0.9f, 0.9f);
        button->colors.pressed = Color(0.5f, 0.5f, 0.5f);
        button->colors.selected = Color(0.8f, 0.8f, 1);
        button->colors.disabled = Color(0.3f, 0.3f, 0.3f, 0.5f);
    }
    // The button spans x 100 to 300 and y 100 to 200, so one point is well within it and the other
    // well clear.
    const Vec2 inside{150, 150};
    const Vec2 outside{500, 500};
    // SetUp hands the address of this counter to ButtonAt, and the tests read it to see how often
    // the button was clicked.
    int clicks = 0;
    Button* button = nullptr;
    UiImage* image = nullptr;
};

TEST_F(ButtonTest, StatesFollowThePointerAndShowOnTheImage) {
    EXPECT_EQ(button->state(), SelectionState::Normal);
    EXPECT_EQ(image->color(), button->colors.normal);

    // A pointer that is over the button but not down only highlights it.
    events->ProcessPointer({EventSystem::kMousePointer, inside, false});
    EXPECT_EQ(button->state(), SelectionState::Highlighted);
    EXPECT_EQ(image->color(), button->colors.highlighted);

    events->ProcessPointer({EventSystem::kMousePointer, inside, true});
    EXPECT_EQ(button->state(), SelectionState::Pressed);
    EXPECT_EQ(image->color(), button->colors.pressed);
    EXPECT_EQ(clicks, 0); // a click needs the release

    events->ProcessPointer({EventSystem::kMousePointer, inside, false});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->currentSelected(), &button->gameObject());
    // The pointer is still over the button, so being selected takes precedence over being
    // highlighted.
    EXPECT_EQ(button->state(), SelectionState::Selected);

    // Selection does not depend on where the pointer is, so it is cleared as well as moving the
    // pointer away to get back to Normal.
    events->SetSelected(nullptr);
    events->ProcessPointer({EventSystem::kMousePointer, outside, false});
    EXPECT_EQ(button->state(), SelectionState::Normal);
    EXPECT_EQ(image->color(), button->colors.normal);
}

TEST_F(ButtonTest, ReleasingOutsideIsNoClick) {
    events->ProcessPointer({EventSystem::kMousePointer, inside, true});
    events->ProcessPointer({EventSystem::kMousePointer, outside, false});
    EXPECT_EQ(clicks, 0);
    // Only Pressed is ruled out, since the press may have left the button selected.
    EXPECT_NE(button->state(), SelectionState::Pressed);
}

TEST_F(ButtonTest, NotInteractableShowsDisabledAndNeverClicks) {
    button->SetInteractable(false);
    EXPECT_EQ(button->state(), SelectionState::Disabled);
    EXPECT_EQ(image->color(), button->colors.disabled);

    Click(inside);
    EXPECT_EQ(button->state(), SelectionState::Disabled);
    EXPECT_EQ(events->currentSelected(), nullptr);
    // Selects the disabled button directly, so that Submit has a target and must itself refuse.
    // Press is then called without any event, which closes the third way to a click.
    events->SetSelected(&button->gameObject());
    events->Submit();
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 0);

    // Shows that the refused attempts leave nothing behind: the next full click counts once.
    button->SetInteractable(true);
    Click(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, InactiveButtonNeverClicks) {
    // Selected while still active, so Submit meets a selected object that has since been switched
    // off.
    events->SetSelected(&button->gameObject());
    button->gameObject().SetActive(false);
    events->Submit();
    Click(inside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, SubmitClicksTheSelectedButtonOnly) {
    int otherClicks = 0;
    Button* other = ButtonAt("Other", {400, 100, 100, 100}, &otherClicks);
    events->SetSelected(&other->gameObject());
    events->Submit();
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(clicks, 0);
    // With nothing selected, Submit has no target and the count stays at 1.
    events->SetSelected(nullptr);
    events->Submit();
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(ButtonTest, SpriteSwapShowsTheStateSprite) {
    Sprite normal, pressed;
    // The image's own sprite serves as the normal one, and the pressed sprite replaces it only
    // while the button is held.
    image->SetSprite(&normal);
    button->transition = SelectableTransition::SpriteSwap;
    button->sprites.pressed = &pressed;
    events->ProcessPointer({EventSystem::kMousePointer, inside, true});
    EXPECT_EQ(image->sprite(), &pressed);
    events->ProcessPointer({EventSystem::kMousePointer, inside, false});
    EXPECT_EQ(image->sprite(), &normal); // no selected sprite: back to the normal one
}

TEST_F(ButtonTest, TouchesArePointersOfTheirOwn) {
    // Touch 7 holds the button while touch 8 goes down and up elsewhere. If the two shared one
    // pointer state, the release of 8 would end the press of 7 and its click would be lost.
    events->ProcessPointer({7, inside, true});
    events->ProcessPointer({8, outside, true});
    events->ProcessPointer({8, outside, false});
    EXPECT_EQ(clicks, 0);
    events->ProcessPointer({7, inside, false});
    EXPECT_EQ(clicks, 1);
}

// Three buttons: A at the top left, B to its right, C below it, D far right and down.
class NavigationTest : public UiFixture {
protected:
    void SetUp() override {
        a = ButtonAt("A", {100, 100, 100, 50});
        b = ButtonAt("B", {300, 100, 100, 50});
        c = ButtonAt("C", {100, 300, 100, 50});
        d = ButtonAt("D", {600, 450, 100, 50});
    }
    GameObject* Selected() const { return events->currentSelected(); }
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(NavigationTest, AutomaticPicksTheNearestInTheDirection) {
    events->SetSelected(&a->gameObject());
    // B and D both lie to the right of A, and B is nearer.
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &b->gameObject());
    events->Move(MoveDirection::Left);
    EXPECT_EQ(Selected(), &a->gameObject());
    events->Move(MoveDirection::Down);
    EXPECT_EQ(Selected(), &c->gameObject());
    events->Move(MoveDirection::Up);
    EXPECT_EQ(Selected(), &a->gameObject());
    events->Move(MoveDirection::Up); // nothing above
    EXPECT_EQ(Selected(), &a->gameObject());
    events->Move(MoveDirection::Left); // nothing to the left
    EXPECT_EQ(Selected(), &a->gameObject());
}

TEST_F(NavigationTest, AutomaticSkipsWhatCannotBeSelected) {
    // With B out of the running, D is the only button left to the right, although it is also far
    // below.
    b->SetInteractable(false);
    events->SetSelected(&a->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &d->gameObject());
    // Mode None takes D out of the automatic search too, so the second move finds nothing and the
    // selection stays.
    d->navigation = NavigationMode::None;
    // The first move went to D, so A has to be selected again before the next one.
    events->SetSelected(&a->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &a->gameObject()); // C is straight below, not to the right
}

TEST_F(NavigationTest, ExplicitUsesOnlyTheNeighboursSet) {
    a->navigation = NavigationMode::Explicit;
    a->selectOnRight = d;
    events->SetSelected(&a->gameObject());
    // Explicit mode does not fall back to the automatic search when a side has no neighbour set.
    events->Move(MoveDirection::Down); // C is below, but not set
    EXPECT_EQ(Selected(), &a->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &d->gameObject());
}

TEST_F(NavigationTest, ExplicitNeighbourThatCannotBeSelectedKeepsTheSelection) {
    a->navigation = NavigationMode::Explicit;
    a->selectOnRight = b;
    // D could still be selected and lies to the right, but a refused neighbour is not replaced by
    // another button.
    b->SetInteractable(false);
    events->SetSelected(&a->gameObject());
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &a->gameObject());
}

TEST_F(NavigationTest, FirstMoveSelectsTheFirstSelected) {
    // With nothing selected there is no place to move from, so the first move only selects this
    // object, whatever its direction.
    events->firstSelected = &c->gameObject();
    events->Move(MoveDirection::Right);
    EXPECT_EQ(Selected(), &c->gameObject());
    EXPECT_EQ(c->state(), SelectionState::Selected);
}

TEST_F(NavigationTest, SelectingAnotherDeselectsTheFirst) {
    events->SetSelected(&a->gameObject());
    // There is one selection, so choosing B also returns A to its normal state without a separate
    // call.
    events->SetSelected(&b->gameObject());
    EXPECT_EQ(a->state(), SelectionState::Normal);
    EXPECT_EQ(b->state(), SelectionState::Selected);
}

TEST_F(NavigationTest, ActionsMoveAndSubmitThroughTheEngineFrame) {
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // Lets the event system take its moves and submits from the action map during engine.Step.
    events->readInput = true;
    ActionMap& actions = engine.System<ActionMap>();
    actions.Bind("right", {SDLK_RIGHT});
    actions.Bind("submit", {SDLK_RETURN});
    events->SetSelected(&a->gameObject());
    // Actions are pressed by name, so the keys bound above take no part. The press is seen in one
    // frame and the release in the next, and the two frames together make one move: the selection
    // is B and not D.
    actions.Press("right");
    engine.Step(1 / 60.0f);
    actions.Release("right");
    engine.Step(1 / 60.0f);
    EXPECT_EQ(Selected(), &b->gameObject());
    // Submit acts on B because the move above selected it.
    actions.Press("submit");
    engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        GameObject* object = Element("Slider", {100, 100, 400, 20});
        object->AddComponent<UiImage>();
        slider = object->AddComponent<Slider>();
        fill = Element("Fill", {0, 0, 0, 0}, object)->GetComponent<RectTransform>();
        fill->anchorMin = {0, 0};
        fill->anchorMax = {0, 1};
        // With no extra size the fill is exactly as wide as the span between its anchors, so it
        // starts at width 0 and can grow with the value.
        fill->sizeDelta = {0, 0};
        slider->fillRect = fill;
        slider->minValue = 0;
        slider->maxValue = 10;
        // Records each notification, so the tests can check how often the slider reported as well
        // as what.
        slider->onValueChanged.Add([&](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheRect) {
    // The slider runs from x 100 to 500, so 200 is a quarter of the way: 0.25 of the range 0 to 10
    // is 2.5, and 0.25 of the width 400 is 100.
    events->ProcessPointer({EventSystem::kMousePointer, {200, 110}, true});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->CanvasRect().width, 100);
    // The drag goes on outside the rect because the press began on the slider. The position would
    // be 1.5 times the width and is clamped to the maximum.
    events->ProcessPointer({EventSystem::kMousePointer, {700, 110}, true}); // past the end
    EXPECT_FLOAT_EQ(slider->value(), 10);
    events->ProcessPointer({EventSystem::kMousePointer, {700, 110}, false});
    // The release does not change the value and so adds no third entry.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 10}));
}

TEST_F(SliderTest, MovesStepTheValueAndUpDownNavigate) {
    // Whole numbers make each move a step of 1, so right, right, left ends at 1.
    slider->wholeNumbers = true;
    events->SetSelected(&slider->gameObject());
    events->Move(MoveDirection::Right);
    events->Move(MoveDirection::Right);
    events->Move(MoveDirection::Left);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Button* below = ButtonAt("Below", {100, 300, 100, 50});
    // The slider uses only left and right for its value, so down is left to navigation and moves
    // the selection.
    events->Move(MoveDirection::Down);
    EXPECT_EQ(events->currentSelected(), &below->gameObject());
}

TEST_F(SliderTest, ClampsRoundsAndTellsOnlyOfChanges) {
    slider->wholeNumbers = true;
    // Rounded to 3 and reported. Of the calls below, -4 is clamped to 0 and reported, while 7 is
    // stored silently, which leaves 3 and 0 in the list.
    slider->SetValue(3.4f);
    slider->SetValue(3.2f); // rounds to the same 3
    slider->SetValue(-4);
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    EXPECT_EQ(changes, (std::vector<float>{3, 0}));
}

TEST_F(SliderTest, NotInteractableIgnoresPointerAndMoves) {
    slider->SetInteractable(false);
    // On an interactable slider this press at the middle would set the value to 5.
    events->ProcessPointer({EventSystem::kMousePointer, {300, 110}, true});
    // False says that the slider did not use the move.
    EXPECT_FALSE(slider->OnMove(MoveDirection::Right));
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

class EventTriggerTest : public UiFixture {};

TEST_F(EventTriggerTest, ReportsEachPointerEventInOrder) {
    UiImage* image = ImageAt("Trigger", {200, 200, 100, 100});
    auto* trigger = image->gameObject().AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    // Makes a handler that adds its name to the list. The name is captured by value because the
    // parameter is gone once this lambda returns, and the list by reference so that all handlers
    // write to the same one.
    auto record = [&](const char* name) {
        return [&seen, name](const PointerEventData&) { seen.push_back(name); };
    };
    trigger->on(EventTriggerType::PointerEnter).Add(record("enter"));
    trigger->on(EventTriggerType::PointerExit).Add(record("exit"));
    trigger->on(EventTriggerType::PointerDown).Add(record("down"));
    trigger->on(EventTriggerType::PointerUp).Add(record("up"));
    trigger->on(EventTriggerType::PointerClick).Add(record("click"));

    events->ProcessPointer({EventSystem::kMousePointer, {250, 250}, false});
    events->ProcessPointer({EventSystem::kMousePointer, {250, 250}, true});
    // A release at a different point still makes a click, as both points lie on the image. The up
    // event comes before the click.
    events->ProcessPointer({EventSystem::kMousePointer, {260, 260}, false});
    events->ProcessPointer({EventSystem::kMousePointer, {10, 10}, false});
    // Arriving with the button already down gives enter first and then down.
    events->ProcessPointer({EventSystem::kMousePointer, {250, 250}, true});
    // The pointer leaves and is released in one call. Exit comes first, the pressed object still
    // gets its up event, and there is no click because the release is outside.
    events->ProcessPointer({EventSystem::kMousePointer, {10, 10}, false});
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click", "exit", "enter",
                                              "down", "exit", "up"}));
}

class InputWiringTest : public UiFixture {};

TEST_F(InputWiringTest, MouseAndTouchFromInputClickButtons) {
    int clicks = 0;
    ButtonAt("Button", {100, 100, 200, 100}, &clicks);
    events->readInput = true;
    Input& input = engine.System<Input>();

    input.InjectMouseMove(150, 150);
    input.InjectMouseButtonDown();
    // By the time the frame runs the button is up again, so the press must be kept as an event.
    // Reading only the current state would miss the click.
    input.InjectMouseButtonUp(); // press and release in one frame
    engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 1);

    input.InjectTouch(3, TouchPhase::Began, {150, 150});
    engine.Step(1 / 60.0f);
    // The touch ends at the point where it began, one frame later, which completes its click.
    input.InjectTouch(3, TouchPhase::Ended, {150, 150});
    engine.Step(1 / 60.0f);
    // One more frame after the touch has ended, to show that it does not click again: the total is
    // one from the mouse and one from the touch.
    engine.Step(1 / 60.0f);
    EXPECT_EQ(clicks, 2);
}

} // namespace
} // namespace qv
