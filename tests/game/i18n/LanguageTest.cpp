/*
 * Loads the real translation files once for the suite, then asks LanguageManager for texts under
 * different stored choices and locales. The loaded tables belong to LanguageManager and are shared
 * by the tests, while each test gets its own engine and data folder. A test sets the locale, adds
 * a progress store if it needs a stored choice, and then looks up texts. The last test gives the
 * loader a damaged copy of the files and relies on the shared tables surviving it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Utf8.h"
#include "game/i18n/ArabicShaper.h"
#include "game/i18n/LanguageManager.h"
#include "game/progress/SaveControl.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

// The translations as the game reads them from assets/i18n, and the language in force decided
// from the player's stored choice and the device's locale.

namespace {

namespace fs = std::filesystem;
using L = LanguageManager;

class LanguageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        loaded = L::Load(QUORVANE_ASSETS, errors);
        for (const std::string& e : errors) ADD_FAILURE() << e;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so after a failed load no
        // test looks up texts that were not read.
        ASSERT_TRUE(loaded);
        engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder.path();
    }
    void TearDown() override { engine.reset(); }

    // The device's locale, as the environment or SDL reports it.
    void Device(const std::string& locale) { engine->application.locale = locale; }
    // A progress store with this stored choice (none: no store at all).
    void Stored(int32_t choice) {
        qv::GameObject* object = qv::GameObject::Create("SaveControl");
        store = object->AddComponent<SaveControl>();
        store->Load();
        // Written after Load, so this choice stands whatever Load has put there.
        store->languageChosen = choice;
    }

    static inline bool loaded = false;
    qv::test::TempFolder folder{"qv-language"};
    std::unique_ptr<qv::Engine> engine;
    // Not owned here: the store goes with the engine and must not be used after a reset. Null
    // until Stored has run.
    SaveControl* store = nullptr;
};

// Every dictionary keeps its entries in one fixed order, with a text for every language
// except where a language deliberately has none (the year's suffix).
TEST_F(LanguageTest, EveryKeyHasItsEntriesInOrder) {
    // The languages with an entry for the year's suffix. An entry may itself be an empty text, as
    // English's is; Hindi has no entry at all and is given English's.
    const std::vector<SystemLanguage> withSuffix = {SystemLanguage::English,  SystemLanguage::Japanese,
                                                    SystemLanguage::Korean,   SystemLanguage::Russian,
                                                    SystemLanguage::Arabic,   SystemLanguage::ChineseSimplified,
                                                    SystemLanguage::Chinese};
    for (size_t k = 0; k < L::KEY_COUNT; ++k) {
        const auto key = static_cast<TextKey>(k);
        SCOPED_TRACE(std::string(L::KeyName(key)));
        const L::Dictionary& dict = L::Dict(key);
        std::vector<SystemLanguage> expected;
        // The expected list follows the order of DICTIONARY_LANGUAGES, so comparing the two
        // vectors finds gaps, duplicates and wrong order in one go.
        for (const auto& [language, code] : L::DICTIONARY_LANGUAGES) {
            bool has = key != TextKey::YEAR_SUFFIX ||
                       std::find(withSuffix.begin(), withSuffix.end(), language) != withSuffix.end();
            if (has) expected.push_back(language);
        }
        std::vector<SystemLanguage> actual;
        for (const auto& entry : dict) actual.push_back(entry.first);
        EXPECT_EQ(actual, expected);
        for (const auto& [language, text] : dict) {
            bool mayBeEmpty = key == TextKey::YEAR_SUFFIX || (key == TextKey::YEAR_PREFIX &&
                (language == SystemLanguage::Japanese || language == SystemLanguage::Korean ||
                 language == SystemLanguage::Arabic));
            if (!mayBeEmpty) {
                EXPECT_FALSE(text.empty()) << SystemLanguageName(language);
            }
        }
    }
}

TEST_F(LanguageTest, TellingTextsReadAsWritten) {
    struct Case {
        int32_t id;
        TextKey key;
        std::string text;
    };
    const Case cases[] = {
        {0, TextKey::YEAR_PREFIX, "YEAR  "},
        {0, TextKey::RESET_PROGRESS, "Reset progress"},
        {4, TextKey::endingEnd, "KONIEC"},
        {4, TextKey::YEAR_PREFIX, "ROK  "},
        {12, TextKey::YEAR_SUFFIX, "年目"},
        {12, TextKey::RESET_PROGRESS, "進行状況をリセットする"},
        {12, TextKey::ratePromptNo, "いいえ"},
        {3, TextKey::RESET_PROGRESS, "Fortschritt zurücksetzen"},
        {11, TextKey::YEAR_SUFFIX, "년차"},
        {7, TextKey::YEAR_SUFFIX, "-Й"},
        {10, TextKey::ratePromptNo, "沒有"},
        {9, TextKey::RESET_PROGRESS, "प्रगति रीसेट करें"},
        {9, TextKey::YEAR_SUFFIX, ""}, // Hindi has none of its own: English's empty one
        {8, TextKey::endingEnd, ArabicShaper::Shape("النهاية")},
        {8, TextKey::YEAR_SUFFIX, ArabicShaper::Shape(" السنة")},
    };
    Device("en_US");
    Stored(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::string(L::KeyName(c.key)));
        // The same store is changed in place, so GetTranslated has to follow the choice at each
        // call; a language remembered from the case before would fail here.
        store->languageChosen = c.id;
        EXPECT_EQ(L::GetTranslated(c.key), c.text);
    }
}

// Arabic is kept joined: presentation forms, still in logical order (the label reverses it).
TEST_F(LanguageTest, ArabicIsStoredJoined) {
    Device("ar_EG");
    std::u32string shaped = qv::DecodeUtf8(L::GetTranslated(TextKey::RESET_PROGRESS));
    std::u32string plain = qv::DecodeUtf8("إعادة ضبط التقدم");
    // The phrase is fourteen letters and two spaces, without a lam followed by alef, the pair that
    // Arabic shaping usually merges into one form. So the count must stay at sixteen.
    ASSERT_EQ(shaped.size(), plain.size()) << "one form for each letter";
    size_t joined = 0;
    // Counts code points among the Arabic presentation forms. The two spaces lie outside that
    // range, so at most fourteen can count, and the limit of twelve leaves a little room.
    for (char32_t c : shaped) joined += c >= 0xFE70 && c <= 0xFEFC;
    EXPECT_GE(joined, 12u);
    EXPECT_EQ(shaped.front(), U'\uFE87') << "alef with hamza below, alone, comes first: logical order";
}

TEST_F(LanguageTest, LanguageInForceComesFromTheStoreThenTheDevice) {
    struct Case {
        const char* what;
        bool hasStore;
        int32_t stored;
        const char* locale;
        SystemLanguage language;
        // The number is -1 where no choice stands for the language. The texts follow the language,
        // not this number: simplified Chinese has -1 and still reads 没有, while traditional Chinese
        // falls back to English.
        int32_t id;
        std::string yearPrefix;
        std::string rateNo;
    };
    const Case cases[] = {
        {"nothing stored, English device", false, -1, "en_US", SystemLanguage::English, 0, "YEAR  ", "NO"},
        {"nothing chosen yet, Polish device", true, -1, "pl_PL", SystemLanguage::Polish, 4, "ROK  ", "NIE"},
        {"Hindi chosen on a Japanese device", true, 9, "ja_JP", SystemLanguage::Hindi, 9, "वर्ष ", "नहीं"},
        {"unknown device speaking Hindi", false, -1, "hi_IN", SystemLanguage::Hindi, 9, "वर्ष ", "नहीं"},
        {"unknown device, other code", false, -1, "xx_YY", SystemLanguage::Unknown, -1, "YEAR  ", "NO"},
        {"simplified Chinese device", false, -1, "zh_CN", SystemLanguage::ChineseSimplified, -1, "第 ", "没有"},
        {"traditional Chinese device", false, -1, "zh_TW", SystemLanguage::ChineseTraditional, -1, "YEAR  ", "NO"},
        {"a choice past the table is ignored", true, 13, "de_DE", SystemLanguage::German, 3, "JAHR ", "NEIN"},
        {"a negative choice is ignored", true, -5, "fr_FR", SystemLanguage::French, 5, "AN ", "NON"},
        {"Arabic chosen", true, 8, "en_GB", SystemLanguage::Arabic, 8, "", ArabicShaper::Shape("لا")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine is destroyed first; a plain assignment would build the new one while the
        // old still lived. The earlier case's store goes with it, so a case without a store really
        // has none.
        engine.reset();
        store = nullptr;
        engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder.path();
        Device(c.locale);
        if (c.hasStore) Stored(c.stored);
        EXPECT_EQ(L::getUserLanguage(), c.language);
        EXPECT_EQ(L::getUserLanguageId(), c.id);
        EXPECT_EQ(L::GetTranslated(TextKey::YEAR_PREFIX), c.yearPrefix);
        EXPECT_EQ(L::GetTranslated(TextKey::ratePromptNo), c.rateNo);
    }
}

// The hint's words take the count in each language's own grammar: Russian and Polish change the
// noun's ending with the count's last digits, Arabic has its dual and its counted singular.
TEST_F(LanguageTest, HintWordsTakeTheCountInEachLanguagesGrammar) {
    struct Case {
        int32_t id;
        int count;
        std::string text;
    };
    // The rows sit where the endings change. In Russian 1 and 21 take ход, 3 and 22 take хода, 5
    // and 11 take ходов. Polish keeps ruch for 1 alone, so 21 takes ruchów like 12, while 4 and 23
    // take ruchy. Arabic writes one and two without a digit.
    const Case cases[] = {
        {0, 1, "No win from here: undo 1 turn"},
        {0, 2, "No win from here: undo 2 turns"},
        {7, 1, "Отсюда не победить: отмените 1 ход"},
        {7, 3, "Отсюда не победить: отмените 3 хода"},
        {7, 5, "Отсюда не победить: отмените 5 ходов"},
        {7, 11, "Отсюда не победить: отмените 11 ходов"},
        {7, 21, "Отсюда не победить: отмените 21 ход"},
        {7, 22, "Отсюда не победить: отмените 22 хода"},
        {4, 1, "Stąd nie da się wygrać: cofnij 1 ruch"},
        {4, 4, "Stąd nie da się wygrać: cofnij 4 ruchy"},
        {4, 12, "Stąd nie da się wygrać: cofnij 12 ruchów"},
        {4, 21, "Stąd nie da się wygrać: cofnij 21 ruchów"},
        {4, 23, "Stąd nie da się wygrać: cofnij 23 ruchy"},
        {5, 1, "Plus de victoire possible d'ici : annulez 1 tour"},
        {5, 2, "Plus de victoire possible d'ici : annulez 2 tours"},
        {3, 2, "Von hier kein Sieg mehr: 2 Züge zurücknehmen"},
        {12, 1, "ここからは勝てません：1手戻してください"},
        {12, 3, "ここからは勝てません：3手戻してください"},
        {8, 1, ArabicShaper::Shape("لا فوز من هنا: تراجع عن دور واحد")},
        {8, 2, ArabicShaper::Shape("لا فوز من هنا: تراجع عن دورين")},
        {8, 3, ArabicShaper::Shape("لا فوز من هنا: تراجع عن 3 أدوار")},
        {8, 11, ArabicShaper::Shape("لا فوز من هنا: تراجع عن 11 دورًا")},
        {9, 2, "यहाँ से जीत नहीं: 2 चालें वापस लें"},
    };
    Device("en_US");
    Stored(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.count));
        store->languageChosen = c.id;
        // The same key serves for every count, although its name ends in One: GetCounted itself
        // picks the form that fits the number.
        EXPECT_EQ(L::GetCounted(TextKey::hintUndoOne, c.count), c.text);
    }
    // Every language has words of its own for every count, with the count in them where the
    // words do not spell it out.
    const std::string english = "No win from here: undo 3 turns";
    for (int32_t id = 0; id < static_cast<int32_t>(L::LANGUAGE_IDS.size()); ++id) {
        store->languageChosen = id;
        // Going up to 25 takes in the teens and the first counts after twenty, where Russian and
        // Polish endings change again.
        for (int count = 1; count <= 25; ++count) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(count));
            const std::string words = L::GetCounted(TextKey::hintUndoOne, count);
            // A brace left in the result would be a placeholder that was not filled.
            EXPECT_EQ(words.find('{'), std::string::npos) << words;
            if (count >= 3) {
                EXPECT_NE(words.find(std::to_string(count)), std::string::npos) << words;
            }
            // Only 3 can be compared, because the English sentence above is the one for 3. An
            // equal text would mean a fall back to English.
            if (id != 0 && count == 3) {
                EXPECT_NE(words, english);
            }
        }
    }
}

// A broken translation file stops the start with a line naming the file, the key and the
// language, and the texts already read stay as they were.
TEST_F(LanguageTest, BrokenFilesNameTheKeyAndTheLanguage) {
    qv::test::TempFolder assets{"qv-i18n"};
    fs::create_directories(fs::path(assets.path()) / "i18n");
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_ASSETS) / "i18n"))
        fs::copy_file(entry.path(), fs::path(assets.path()) / "i18n" / entry.path().filename());
    const std::string de = assets / "i18n/de.json";
    std::string text = qv::test::TempFolder::ReadText(de);
    // The 16 is the key's 14 characters and its two quotes. One misspelling breaks two rules,
    // since an unknown key appears and a required one is gone, hence two lines for this file.
    text.replace(text.find("\"RESET_PROGRESS\""), 16, "\"RESET_PROGRES\"");
    qv::test::TempFolder::WriteText(de, text);
    fs::remove(fs::path(assets.path()) / "i18n/ko.json");
    const std::string ru = assets / "i18n/ru.json";
    text = qv::test::TempFolder::ReadText(ru);
    text.replace(text.find("\"Сбросить прогресс\""), std::string("\"Сбросить прогресс\"").size(), "7");
    qv::test::TempFolder::WriteText(ru, text);

    std::vector<std::string> errors;
    EXPECT_FALSE(L::Load(assets.path(), errors));
    // The order counts too, and the loader has to go on after each broken file. A missing file
    // gives one line, not one for each key, and a value of the wrong kind is not also reported as
    // missing.
    const std::vector<std::string> expected = {
        de + ": texts.RESET_PROGRES: no such key",
        de + ": texts.RESET_PROGRESS: missing for German",
        assets / "i18n/ko.json" + ": missing: every language needs its file (Korean)",
        ru + ": texts.RESET_PROGRESS: must be a text or null",
    };
    EXPECT_EQ(errors, expected);

    // The damaged German copy has lost this very key, so the right text can only come from the
    // tables loaded for the suite.
    Device("de_DE");
    EXPECT_EQ(L::GetTranslated(TextKey::RESET_PROGRESS), "Fortschritt zurücksetzen");
}

} // namespace
