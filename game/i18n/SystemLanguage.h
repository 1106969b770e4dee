#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A display language as the device names it. The device's list has no Hindi; the game gives it
// a value of its own (101), outside the device's range.
enum class SystemLanguage : int32_t {
    Unknown = 0,
    English,
    Polish,
    Japanese,
    French,
    German,
    Korean,
    Italian,
    Russian,
    Arabic,
    Portuguese,
    Spanish,
    ChineseSimplified,
    Chinese,
    ChineseTraditional,
    Dutch,
    Czech,
    Swedish,
    Turkish,
    Ukrainian,
    Hindi = 101,
};

// "English", "ChineseSimplified", ...; the name used in the translation files.
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a name, or Unknown.
SystemLanguage SystemLanguageFromName(std::string_view name);
// The device language of a locale ("pl", "pt_BR", "zh_CN", "zh-Hant"). Hindi is not one of the
// device's languages and reads as Unknown, as do languages the list does not hold.
SystemLanguage SystemLanguageFromLocale(std::string_view language, std::string_view country);
