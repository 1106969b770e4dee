#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/i18n/LanguageManager.h"
#include "game/i18n/ArabicShaper.h"
#include "game/i18n/OptionsWindow.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/SaveControl.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

// The language through the whole game: the game scene, its menus and its progress store,
// started, played and started again on the same data folder.

namespace {

class GameLanguageTest : public ::testing::Test {
protected:
    LevelSelectMenu& Menu() { return *LevelSelectMenu::instance; }
    SaveControl& Store() { return *SaveControl::instance; }
    void ClickLanguage(int id) {
        ASSERT_LT(static_cast<size_t>(id), Menu().languageBtns.size());
        auto* button = Menu().languageBtns[static_cast<size_t>(id)]->GetComponent<qv::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->Press());
    }
    std::string MarkedLanguageButton() {
        std::string marked;
        for (const auto& button : Menu().languageBtns)
            if (button->GetComponent<qv::UiImage>()->sprite() == Menu().clickedLangaugeBtn) marked += button->name + ";";
        return marked;
    }
    qv::Text* WindowLabel(qv::Ref<qv::GameObject> OptionsWindow::*holder) {
        OptionsWindow* window = OptionsWindow::instance.get();
        if (!window || !(window->*holder)) return nullptr;
        return (window->*holder)->GetComponentInChildren<qv::Text>(true);
    }
    std::string ResetLabel() {
        OptionsWindow* window = OptionsWindow::instance.get();
        if (!window || !window->ResetButton) return "(no options window)";
        return window->ResetButton->GetComponentInChildren<qv::Text>(true)->text();
    }

    qv::test::TempFolder data{"qv-game-language"};
    qv::test::GameRun game;
};

// The player's choice is kept: starting the game again neither resets it to English nor to the
// device's language.
TEST_F(GameLanguageTest, ChosenLanguageSurvivesARestartOfTheGame) {
    ASSERT_TRUE(game.Start(data.path(), "de_DE"));
    EXPECT_EQ(Store().languageChosen, 3) << "the German device's language is taken and stored";
    EXPECT_EQ(MarkedLanguageButton(), "Language 3;");

    Menu().ShowOptions();
    game.Run(0.5);
    EXPECT_EQ(ResetLabel(), "Fortschritt zurücksetzen");
    ClickLanguage(12);
    EXPECT_EQ(Store().languageChosen, 12);
    EXPECT_EQ(ResetLabel(), "進行状況をリセットする") << "the open window follows the change";
    game.Stop();

    ASSERT_TRUE(game.Start(data.path(), "de_DE"));
    EXPECT_EQ(Store().languageChosen, 12);
    EXPECT_EQ(GameManager::languageChosen, 12);
    EXPECT_EQ(MarkedLanguageButton(), "Language 12;");
    Menu().ShowOptions();
    game.Run(0.5);
    EXPECT_EQ(ResetLabel(), "進行状況をリセットする");
    game.Stop();

    // And the file itself holds it, for a third start.
    ASSERT_TRUE(game.Start(data.path(), "en_US"));
    EXPECT_EQ(Store().languageChosen, 12);
}

// A device language with no button (simplified Chinese) shows English on the menus and is
// stored as English, so the player sees a marked button.
TEST_F(GameLanguageTest, DeviceLanguageWithoutAButtonSelectsEnglish) {
    ASSERT_TRUE(game.Start(data.path(), "zh_CN"));
    EXPECT_EQ(Store().languageChosen, 0);
    EXPECT_EQ(MarkedLanguageButton(), "Language 0;");
    Menu().ShowOptions();
    game.Run(0.5);
    EXPECT_EQ(ResetLabel(), "Reset progress");
}

// The open options panel in the language picked: its title is translated too, and the credit
// lines of a right-to-left language start at the right edge (and go back when it changes).
TEST_F(GameLanguageTest, TheOptionsPanelFollowsThePickedLanguage) {
    ASSERT_TRUE(game.Start(data.path(), "en_US"));
    Menu().ShowOptions();
    game.Run(0.5);
    struct Case {
        int id;
        std::string title;
        qv::TextAlignment credits;
    };
    const Case cases[] = {
        {0, "Options", qv::TextAlignment::Left},
        {3, "Optionen", qv::TextAlignment::Left},
        {8, ArabicShaper::Shape("الخيارات"), qv::TextAlignment::Right},
        {12, "オプション", qv::TextAlignment::Left},
        {9, "विकल्प", qv::TextAlignment::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ClickLanguage(c.id);
        game.Run(0.1);
        qv::Text* title = WindowLabel(&OptionsWindow::TitleText);
        ASSERT_NE(title, nullptr) << "the options window names its title";
        EXPECT_EQ(title->text(), c.title);
        for (auto line : {&OptionsWindow::TavroText, &OptionsWindow::MeslinText, &OptionsWindow::OrdekText,
                          &OptionsWindow::VundiText}) {
            qv::Text* credit = WindowLabel(line);
            ASSERT_NE(credit, nullptr);
            EXPECT_EQ(credit->alignment, c.credits) << credit->text();
        }
    }
}

} // namespace
