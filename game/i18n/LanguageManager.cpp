/*
 * Reads one JSON file per language into a dictionary per key, then answers which language is in
 * force and what a key says in it. Reading builds a separate set and gathers the faults of all
 * files; installing swaps that set in only when there are none. Lookups go from the language in
 * force to the dictionary's own entry, or to English where it has none. Until a set is installed
 * the dictionaries are empty and lookups give an empty text.
 */
#include "game/i18n/LanguageManager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/i18n/ArabicShaper.h"
#include "game/i18n/DeviceLocale.h"
#include "game/progress/SaveControl.h"

namespace {

using Dictionary = LanguageManager::Dictionary;
using Dictionaries = std::array<Dictionary, LanguageManager::KEY_COUNT>;

// The position is the link to TextKey: a key's number indexes this table and the dictionaries
// alike. A new key goes at the same place in both lists, with KEY_COUNT raised to match, or texts
// land under the wrong key.
constexpr std::array<std::string_view, LanguageManager::KEY_COUNT> kKeyNames = {
    "endingEnd",           "TAVROwork",           "MESLINwork",      "ORDEKwork",
    "VUNDIwork",           "RESET_PROGRESS",      "YEAR_PREFIX",     "YEAR_SUFFIX",
    "END_SCREEN_1ST_LINE", "END_SCREEN_2ND_LINE", "ratePromptTitle", "ratePromptMessage",
    "ratePromptOkay",      "ratePromptLater",     "ratePromptNo",      "hintUndoOne",
    "hintUndoTwo",         "hintUndoFew",         "hintUndoMany",      "OPTIONS_TITLE",
    "CONTROLS_TITLE",      "CONTROLS_HELP",       "CONTROLS_WAITING",  "CONTROLS_WAITING_KEY",
    "CONTROLS_SWAPPED",    "CONTROLS_RESET",      "CONTROLS_RESET_DONE", "CONTROLS_SAVE_FAILED",
    "ACTION_PLACE",        "ACTION_BACK",         "ACTION_UP",         "ACTION_DOWN",
    "ACTION_RIGHT",        "ACTION_LEFT",         "ACTION_OPTIONS",    "ACTION_LEVEL_SELECT",
    "ACTION_HINT"};

// The one shared set, built empty on first use, so it is ready however early a caller asks.
Dictionaries& Installed() {
    static Dictionaries dictionaries;
    return dictionaries;
}

std::string Describe(const std::filesystem::path& file, const std::string& fault) {
    return file.string() + ": " + fault;
}

// One language's file into the dictionaries; false, with a line per fault, when it is broken.
bool ReadLanguage(const std::filesystem::path& file, SystemLanguage language, Dictionaries& into,
                  std::vector<std::string>& errors) {
    const std::string languageName(SystemLanguageName(language));
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(Describe(file, "missing: every language needs its file (" + languageName + ")"));
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last two arguments turn exceptions off and let comments in the file pass; a syntax error
    // therefore comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        errors.push_back(Describe(file, "not a JSON object"));
        return false;
    }
    // The list may already hold faults from earlier files, so success means that this file added
    // none.
    const size_t before = errors.size();
    if (!json.contains("language") || json["language"] != languageName)
        errors.push_back(Describe(file, "language: must be \"" + languageName + "\""));
    for (const auto& [field, value] : json.items())
        if (field != "language" && field != "texts" && field != "comment")
            errors.push_back(Describe(file, "unknown field '" + field + "'"));
    const nlohmann::json* texts = json.contains("texts") && json["texts"].is_object() ? &json["texts"] : nullptr;
    if (!texts) {
        errors.push_back(Describe(file, "texts: must be an object of key: text"));
        return false;
    }
    // Checked in both directions: this loop catches keys the game does not know, the next one
    // catches known keys the file lacks.
    for (const auto& [key, value] : texts->items()) {
        bool known = false;
        for (std::string_view name : kKeyNames) known = known || name == key;
        if (!known) errors.push_back(Describe(file, "texts." + key + ": no such key"));
    }
    for (size_t k = 0; k < kKeyNames.size(); ++k) {
        const std::string key(kKeyNames[k]);
        if (!texts->contains(key)) {
            errors.push_back(Describe(file, "texts." + key + ": missing for " + languageName));
            continue;
        }
        const nlohmann::json& value = (*texts)[key];
        // A null adds no entry, which is what makes the lookup fall back. English may not use it,
        // so a set that installs has an English text for every key.
        if (value.is_null() && language != SystemLanguage::English) continue; // falls back to English
        if (!value.is_string()) {
            errors.push_back(Describe(file, "texts." + key + ": must be a text" +
                                                (language == SystemLanguage::English ? "" : " or null")));
            continue;
        }
        std::string entry = value.get<std::string>();
        // Joined once here, so lookups return Arabic ready for display.
        if (language == SystemLanguage::Arabic) entry = ArabicShaper::Shape(entry);
        into[k].emplace_back(language, std::move(entry));
    }
    return errors.size() == before;
}

} // namespace

bool LanguageManager::Load(const std::string& assetsFolder, std::vector<std::string>& errors) {
    return Install(Read(assetsFolder), errors);
}

LanguageManager::Translations LanguageManager::Read(const std::string& assetsFolder) {
    const std::filesystem::path folder = std::filesystem::path(assetsFolder) / "i18n";
    Translations read;
    // The result is ignored on purpose of going on: one broken file does not hide the faults of
    // the next, and the error list decides later. The loop's order is also the order of entries in
    // each dictionary.
    for (const auto& [language, code] : DICTIONARY_LANGUAGES)
        ReadLanguage(folder / (std::string(code) + ".json"), language, read.dictionaries, read.errors);
    return read;
}

bool LanguageManager::Install(Translations read, std::vector<std::string>& errors) {
    if (!read.errors.empty()) {
        errors.insert(errors.end(), read.errors.begin(), read.errors.end());
        return false;
    }
    // The whole set is replaced at once. References from Dict still name the same dictionaries but
    // now show the new entries, while references to the old texts themselves no longer hold.
    Installed() = std::move(read.dictionaries);
    return true;
}

const Dictionary& LanguageManager::Dict(TextKey key) { return Installed()[static_cast<size_t>(key)]; }

std::string_view LanguageManager::KeyName(TextKey key) { return kKeyNames[static_cast<size_t>(key)]; }

// The store is loaded again on each call, so a saved choice counts at once. An id from 0 to 12
// wins, for example 4 for Polish; any other value, such as -1, leaves the decision to the device.
SystemLanguage LanguageManager::getUserLanguage() {
    const SystemLanguage deviceLanguage = DeviceLocale::systemLanguage();
    if (SaveControl* store = SaveControl::instance.get()) {
        store->Load();
        const int32_t chosen = store->languageChosen;
        if (chosen >= 0 && chosen < static_cast<int32_t>(LANGUAGE_IDS.size()))
            return LANGUAGE_IDS[static_cast<size_t>(chosen)];
    }
    if (deviceLanguage != SystemLanguage::Unknown) return deviceLanguage;
    // Hindi is recognised by its code because the device's language list reports it as Unknown.
    return DeviceLocale::languageCode() == "hi" ? HINDI : SystemLanguage::Unknown;
}

// Callers that need the font, alignment or plural rule should ask this rather than
// getUserLanguage, since it names the language the text will really be in.
SystemLanguage LanguageManager::getUserLanguageForDict(const Dictionary& dict) {
    const SystemLanguage language = getUserLanguage();
    for (const auto& entry : dict)
        if (entry.first == language) return language;
    return SystemLanguage::English;
}

std::string LanguageManager::GetTranslated(const Dictionary& dict) {
    const SystemLanguage language = getUserLanguageForDict(dict);
    for (const auto& [entryLanguage, text] : dict)
        if (entryLanguage == language) return text;
    return std::string();
}

PluralForm LanguageManager::PluralOf(SystemLanguage language, int count) {
    const int tens = count % 100, ones = count % 10;
    // Endings 2 to 4 take the few-form except in the teens: 22 and 104 qualify, while 12 and 112
    // do not.
    const bool fewEnding = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
    switch (language) {
    case SystemLanguage::Japanese:
    case SystemLanguage::Korean:
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return PluralForm::Many; // one form for every count
    case SystemLanguage::French:
    case SystemLanguage::Portuguese:
    // Zero counts as singular in these languages, unlike in the default case.
    case SystemLanguage::Hindi: return count <= 1 ? PluralForm::One : PluralForm::Many;
    case SystemLanguage::Polish:
        if (count == 1) return PluralForm::One;
        return fewEnding ? PluralForm::Few : PluralForm::Many;
    case SystemLanguage::Russian:
        // Russian goes by the ending, so 21 takes the one-form but 11 does not; Polish above gives
        // it to 1 alone.
        if (ones == 1 && tens != 11) return PluralForm::One;
        return fewEnding ? PluralForm::Few : PluralForm::Many;
    case SystemLanguage::Arabic:
        // One, the dual, three to ten (a plural noun) and eleven on (a singular one); the
        // hundreds, which no undo reaches, are written as the last.
        if (count == 1) return PluralForm::One;
        if (count == 2) return PluralForm::Two;
        return tens >= 3 && tens <= 10 ? PluralForm::Few : PluralForm::Many;
    default: return count == 1 ? PluralForm::One : PluralForm::Many;
    }
}

std::string LanguageManager::GetCounted(TextKey one, int count) {
    const Dictionary& forms = Dict(one);
    const SystemLanguage language = getUserLanguageForDict(forms);
    // The form's number is added to the first key, so the four keys must stay adjacent and in
    // PluralForm's order. Russian with a count of 3 gives Few, which is 2, and hintUndoOne plus 2
    // is hintUndoFew.
    const auto key = static_cast<TextKey>(static_cast<size_t>(one) + static_cast<size_t>(PluralOf(language, count)));
    std::string text = GetTranslated(key);
    if (size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(count));
    return text;
}

int32_t LanguageManager::getUserLanguageId() {
    const SystemLanguage language = getUserLanguage();
    for (size_t id = 0; id < LANGUAGE_IDS.size(); ++id)
        if (LANGUAGE_IDS[id] == language) return static_cast<int32_t>(id);
    // Reached for Unknown and also for ChineseSimplified, which has a dictionary but is not among
    // the languages to pick.
    return -1;
}

std::string LanguageManager::LabelLanguage(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Korean: return "ko";
    case SystemLanguage::ChineseSimplified: return "zh-cn";
    // Plain Chinese shares the traditional code; only ChineseSimplified gets "zh-cn". Languages
    // without a case, such as Polish or French, use "en".
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseTraditional: return "zh-tw";
    case SystemLanguage::Arabic: return "ar";
    case SystemLanguage::Hindi: return "hi";
    case SystemLanguage::Russian: return "ru";
    default: return "en";
    }
}
