/*
 * Splits the locale text at its first hyphen or underscore to find the system language, and can
 * replace the stored locale with the one SDL prefers.
 */
#include "game/i18n/DeviceLocale.h"

#include <SDL2/SDL.h>

namespace {

// With no separator the search gives npos, and substr then returns the whole text: "pt_BR" gives
// "pt", "hi" stays "hi".
std::string LanguagePart(const std::string& locale) { return locale.substr(0, locale.find_first_of("-_")); }

std::string CountryPart(const std::string& locale) {
    size_t at = locale.find_first_of("-_");
    return at == std::string::npos ? std::string() : locale.substr(at + 1);
}

} // namespace

SystemLanguage DeviceLocale::systemLanguage() {
    const std::string& locale = qv::Application::locale();
    return SystemLanguageFromLocale(LanguagePart(locale), CountryPart(locale));
}

std::string DeviceLocale::languageCode() { return LanguagePart(qv::Application::locale()); }

void DeviceLocale::ReadPreferredLocale(qv::ApplicationState& application) {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    const std::string language = locales && locales[0].language ? locales[0].language : "";
    // "C" and "POSIX" name no language: the facts from the environment stand.
    if (language.size() >= 2 && language != "POSIX") {
        application.systemLanguage = LanguagePart(language);
        application.locale = language + (locales[0].country ? std::string("_") + locales[0].country : std::string());
    }
    // SDL hands over the list as one block that the caller frees; the strings kept above are
    // copies, so they outlive it.
    SDL_free(locales);
}
