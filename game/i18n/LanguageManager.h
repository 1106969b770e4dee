#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/i18n/SystemLanguage.h"

// The game's few texts that are not drawn into the artwork, one dictionary per key.
enum class TextKey {
    endingEnd,
    TAVROwork,
    MESLINwork,
    ORDEKwork,
    VUNDIwork,
    RESET_PROGRESS,
    YEAR_PREFIX,
    YEAR_SUFFIX,
    END_SCREEN_1ST_LINE,
    END_SCREEN_2ND_LINE,
    ratePromptTitle,
    ratePromptMessage,
    ratePromptOkay,
    ratePromptLater,
    ratePromptNo,
    // The hint's words when no win is left: "{n}" stands for the turns to undo; one text per
    // grammatical number, the language's plural rule picks it (see LanguageManager::PluralOf).
    hintUndoOne,
    hintUndoTwo,
    hintUndoFew,
    hintUndoMany,
    OPTIONS_TITLE,
    // The controls panel of the options: its title, the line under the list (what to do, what
    // happened: "{action}" stands for an operation's name), its reset button, and the name of
    // each operation a key or button plays.
    CONTROLS_TITLE,
    CONTROLS_HELP,
    CONTROLS_WAITING,
    CONTROLS_WAITING_KEY,
    CONTROLS_SWAPPED,
    CONTROLS_RESET,
    CONTROLS_RESET_DONE,
    CONTROLS_SAVE_FAILED,
    ACTION_PLACE,
    ACTION_BACK,
    ACTION_UP,
    ACTION_DOWN,
    ACTION_RIGHT,
    ACTION_LEFT,
    ACTION_OPTIONS,
    ACTION_LEVEL_SELECT,
    ACTION_HINT,
};

// The grammatical number a count takes in a language: the forms the game's languages need for
// a count of one or more (a language without a form of its own writes its many-form there).
enum class PluralForm { One, Two, Few, Many };

// Decides the language in force (the player's stored choice, else the device's language) and
// gives each text in it. The dictionaries come from assets/i18n, one file per language, read
// once at start; Arabic is stored already joined for right-to-left display.
class LanguageManager {
public:
    // One text per language, in the dictionaries' fixed language order; a language whose file
    // gives the key no text of its own has no entry and falls back to English.
    using Dictionary = std::vector<std::pair<SystemLanguage, std::string>>;

    static constexpr SystemLanguage HINDI = SystemLanguage::Hindi;
    // The languages the player can pick, by id (what the progress store keeps).
    static constexpr std::array<SystemLanguage, 13> LANGUAGE_IDS = {
        SystemLanguage::English, SystemLanguage::Italian,    SystemLanguage::Spanish, SystemLanguage::German,
        SystemLanguage::Polish,  SystemLanguage::French,     SystemLanguage::Portuguese, SystemLanguage::Russian,
        SystemLanguage::Arabic,  SystemLanguage::Hindi,      SystemLanguage::Chinese, SystemLanguage::Korean,
        SystemLanguage::Japanese};
    // The order every dictionary keeps its entries in, and the file each comes from.
    static constexpr std::array<std::pair<SystemLanguage, std::string_view>, 14> DICTIONARY_LANGUAGES = {{
        {SystemLanguage::English, "en"},   {SystemLanguage::Polish, "pl"},
        {SystemLanguage::Japanese, "ja"},  {SystemLanguage::French, "fr"},
        {SystemLanguage::German, "de"},    {SystemLanguage::Korean, "ko"},
        {SystemLanguage::Italian, "it"},   {SystemLanguage::Russian, "ru"},
        {SystemLanguage::Arabic, "ar"},    {SystemLanguage::Portuguese, "pt"},
        {SystemLanguage::Spanish, "es"},   {SystemLanguage::ChineseSimplified, "zh-Hans"},
        {SystemLanguage::Chinese, "zh"},   {SystemLanguage::Hindi, "hi"},
    }};
    static constexpr size_t KEY_COUNT = 37;

    // Reads <assetsFolder>/i18n/*.json. Every key must be in every file (null where the
    // language has no text of its own); a fault is one line naming the file, the key and the
    // language. False when any file is broken; the dictionaries are then left as they were.
    static bool Load(const std::string& assetsFolder, std::vector<std::string>& errors);
    // Load in two halves: Read only reads the files and touches nothing else (a start reads
    // them on a worker), Install puts what was read in force when it had no faults.
    struct Translations {
        std::array<Dictionary, KEY_COUNT> dictionaries;
        std::vector<std::string> errors;
    };
    static Translations Read(const std::string& assetsFolder);
    static bool Install(Translations read, std::vector<std::string>& errors);

    static const Dictionary& Dict(TextKey key);
    static std::string_view KeyName(TextKey key);

    static SystemLanguage getUserLanguage();
    static SystemLanguage getUserLanguageForDict(const Dictionary& dict);
    static std::string GetTranslated(const Dictionary& dict);
    static std::string GetTranslated(TextKey key) { return GetTranslated(Dict(key)); }
    // Which form a count of `count` (one or more) takes in `language`.
    static PluralForm PluralOf(SystemLanguage language, int count);
    // The text of one of the counted keys (hintUndoOne ... hintUndoMany, from `one`) in the
    // language in force, with "{n}" replaced by the count.
    static std::string GetCounted(TextKey one, int count);
    // The id of the language in force, or -1 when it is none of the thirteen.
    static int32_t getUserLanguageId();
    // The language code a label uses to choose its font ("ja", "zh-cn", "ar", "hi", ...).
    static std::string LabelLanguage(SystemLanguage language);
};
