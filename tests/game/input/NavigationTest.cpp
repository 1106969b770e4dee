#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/AlternativeNavigation.h"
#include "game/controls/InputHandler.h"
#include "tests/game/input/InputTestKit.h"
#include "tests/support/QuietEngine.h"

namespace {

// A tiny menu: a source button with a right-hand neighbour that may be set, and three more
// buttons that may be listed as its alternatives to the right, some of them hidden.
class AlternativeMenu {
public:
    AlternativeMenu() {
        qv::GameObject* canvasObject = qv::GameObject::Create("Canvas");
        canvasObject->AddComponent<qv::Canvas>();
        for (const char* name : {"Source", "Neighbour", "First", "Second", "Third"}) {
            qv::GameObject* o = qv::GameObject::Create(name, canvasObject);
            o->AddComponent<qv::RectTransform>();
            auto* button = o->AddComponent<qv::Button>();
            button->navigation = qv::NavigationMode::Explicit;
            buttons.push_back(button);
        }
        handler = qv::GameObject::Create("Handler")->AddComponent<InputHandler>();
    }
    qv::Button* Named(const std::string& name) {
        for (qv::Button* b : buttons)
            if (b->gameObject().name == name) return b;
        return nullptr;
    }

    std::vector<qv::Button*> buttons;
    InputHandler* handler = nullptr;
};

struct AlternativeCase {
    const char* what;
    bool neighbour;                    // the source has a right-hand neighbour
    std::vector<std::string> list;     // its alternatives to the right
    std::vector<std::string> hidden;   // buttons that are not active
    const char* expected;              // where a move right goes, or none
};

TEST(MenuNavigation, AMoveWithNoNeighbourFallsBackToTheFirstActiveAlternative) {
    const AlternativeCase cases[] = {
        {"the neighbour wins over the list", true, {"First"}, {}, "Neighbour"},
        {"no neighbour: the first alternative", false, {"First", "Second"}, {}, "First"},
        {"a hidden alternative is passed over", false, {"First", "Second", "Third"}, {"First"}, "Second"},
        {"a hidden neighbour counts as none", true, {"Third"}, {"Neighbour"}, "Third"},
        {"every alternative hidden: nowhere", false, {"First", "Second"}, {"First", "Second"}, nullptr},
        {"no list at all: nowhere", false, {}, {}, nullptr},
    };
    for (const AlternativeCase& c : cases) {
        auto engine = qv::test::MakeQuietEngine();
        AlternativeMenu menu;
        qv::Button* source = menu.Named("Source");
        if (c.neighbour) source->selectOnRight = menu.Named("Neighbour");
        if (!c.list.empty()) {
            auto* alt = source->gameObject().AddComponent<AlternativeNavigation>();
            for (const std::string& name : c.list) alt->alternativeRight.push_back(menu.Named(name));
        }
        for (const std::string& name : c.hidden) menu.Named(name)->gameObject().SetActive(false);
        qv::GameObject* to = menu.handler->GetSelectableOrAlternative(&source->gameObject(), qv::MoveDirection::Right, true);
        if (c.expected) {
            ASSERT_NE(to, nullptr) << c.what;
            EXPECT_EQ(to->name, c.expected) << c.what;
        } else {
            EXPECT_EQ(to, nullptr) << c.what;
        }
        // No direction keeps the source.
        EXPECT_EQ(menu.handler->GetSelectableOrAlternative(&source->gameObject(), qv::MoveDirection::Up, false),
                  &source->gameObject());
    }
}

// The options window of the game scene: moving down from the bottom row wraps to the languages
// through its alternatives, and no move leaves the window for the buttons round the board.
TEST(MenuNavigation, TheOptionsCursorWrapsThroughItsAlternativesAndStaysInTheWindow) {
    InputSession s;
    s.game().Play("key P; wait 0.5");
    EXPECT_EQ(s.State()["selected"], "Language 0");
    s.game().Play("key S; key S; key S");
    EXPECT_EQ(s.State()["selected"], "MusicSwitch");
    s.game().Play("key S");
    EXPECT_EQ(s.State()["selected"], "Language 1") << "down from the switches wraps to the top row";
    s.game().Play("key A; key A; key A; key W; key W; key W; key W; key D; key D; key D; key D; key D; key D");
    qv::GameObject* options = s.game().Menu("Options");
    qv::GameObject* selected = s.handler().currentlySelectedButton.get();
    ASSERT_NE(selected, nullptr);
    bool inside = false;
    for (qv::GameObject* o = selected; o; o = o->parent()) inside |= o == options;
    EXPECT_TRUE(inside) << selected->name << " is outside the options window";
}

TEST(MenuNavigation, TheCursorFramesTheSelectedButtonAndHidesWithTheMenu) {
    InputSession s;
    s.game().Play("key P; wait 0.5; key D; wait 0.5");
    qv::GameObject* cursor = s.handler().cursor.get();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->activeInHierarchy());
    EXPECT_EQ(cursor->parent(), s.game().Menu("Options/Languages/Language 1"));
    const qv::Rect around = qv::CanvasRectOf(*cursor);
    const qv::Rect button = qv::CanvasRectOf(*cursor->parent());
    EXPECT_LT(around.x, button.x);
    EXPECT_GT(around.x + around.width, button.x + button.width);
    s.game().Play("key Escape; wait 0.5");
    EXPECT_FALSE(cursor->activeInHierarchy());
    EXPECT_TRUE(s.State()["selected"].is_null());
}

TEST(MenuNavigation, ACursorComingFromFarAwaySnapsAndANearOneGlides) {
    InputSession s;
    s.game().Play("key P; wait 0.5");
    qv::GameObject* cursor = s.handler().cursor.get();
    auto* rect = cursor->GetComponent<qv::RectTransform>();
    // Near: one button to the right glides there in 0.1 s.
    s.game().Play("key D");
    s.handler().UpdateCursor(*s.game().Menu("Options/Languages/Language 2"));
    EXPECT_GT(std::abs(rect->anchoredPosition.x), 1) << "the cursor should still be on its way";
    s.game().Wait(0.2);
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.01);
    // Far: the cursor jumps to a button more than 700 units away.
    qv::GameObject* far = s.game().Menu("Options/Close");
    cursor->GetComponent<qv::RectTransform>()->anchoredPosition = {-2000, 0};
    s.handler().UpdateCursor(*far);
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 0.01);
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 0.01);
}

} // namespace
