/*
 * Translates between SystemLanguage values, their names and device locales by scanning two
 * constant tables from the front. A value or name that no row holds gives Unknown. Locales are
 * first cut down to a lower-case code, and Chinese branches off before the code table because one
 * code covers three values.
 */
#include "game/i18n/SystemLanguage.h"

#include <utility>

namespace {

// Both name functions read this table, so one row serves both directions and a value without a row
// would be named "Unknown". Hindi has a row here but none in kCodes.
const std::pair<SystemLanguage, std::string_view> kNames[] = {
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Hindi, "Hindi"},
};

// Two-letter codes of the device languages (Chinese is told apart by its country or script).
const std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"en", SystemLanguage::English},    {"pl", SystemLanguage::Polish},   {"ja", SystemLanguage::Japanese},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},   {"ko", SystemLanguage::Korean},
    {"it", SystemLanguage::Italian},    {"ru", SystemLanguage::Russian},  {"ar", SystemLanguage::Arabic},
    {"pt", SystemLanguage::Portuguese}, {"es", SystemLanguage::Spanish},  {"nl", SystemLanguage::Dutch},
    {"cs", SystemLanguage::Czech},      {"sv", SystemLanguage::Swedish},  {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
};

// Changes A to Z alone, so the result does not depend on the C locale; other bytes pass through.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : kNames)
        if (value == language) return name;
    return "Unknown";
}

// The match is exact and case-sensitive: "polish" gives Unknown.
SystemLanguage SystemLanguageFromName(std::string_view name) {
    for (const auto& [value, known] : kNames)
        if (known == name) return value;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view country) {
    // "pt_BR" is cut at the underscore and becomes "pt"; without a separator the whole text is the
    // code.
    const std::string code = Lower(language.substr(0, language.find_first_of("-_")));
    if (code == "zh") {
        // "zh-Hans", "zh_CN" or "zh" with the country apart.
        const std::string rest = Lower(language.size() > 3 ? language.substr(3) : std::string_view());
        // A given country takes precedence over the tail: "zh" with "TW" gives region "tw", while
        // "zh_CN" without a country gives "cn" from the tail.
        const std::string region = country.empty() ? rest : Lower(country);
        if (rest == "hans" || region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
        if (rest == "hant" || region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    for (const auto& [known, value] : kCodes)
        if (known == code) return value;
    return SystemLanguage::Unknown;
}
