/*
 * Serves facts about the running program from the ApplicationState of the current engine, and
 * works out locale and data path from the environment. The string getters return references into
 * that state, so they last no longer than it does. Quit only raises a flag, which quitRequested
 * reports.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
ApplicationState& State() { return Engine::Current().application; }

const char* FirstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as unset, so the next name is tried.
        if (value && *value) return value;
    }
    return nullptr;
}
} // namespace

RuntimePlatform Application::platform() { return State().platform; }
bool Application::isMobilePlatform() { return platform() != RuntimePlatform::Desktop; }
const std::string& Application::systemLanguage() { return State().systemLanguage; }
const std::string& Application::locale() { return State().locale; }
const std::string& Application::persistentDataPath() { return State().persistentDataPath; }
void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }

void Application::OpenURL(const std::string& url) {
    ApplicationState& state = State();
    state.openedUrls.push_back(url);
    if (state.urlOpener) state.urlOpener(url);
    else Log::Info("Open address " + url);
}

void Application::ReadLocaleFromEnvironment(ApplicationState& state) {
    const char* value = FirstSetVariable({"LC_ALL", "LC_MESSAGES", "LANG"});
    std::string text = value ? value : "";
    // Cuts off encoding and modifier: "de_DE@euro" gives "de_DE". It must come before the test
    // below, so that "C.UTF-8" becomes "C" and gets the English default.
    text = text.substr(0, text.find_first_of(".@"));
    if (text.size() < 2 || text == "C" || text == "POSIX") {
        state.systemLanguage = "en";
        state.locale = "en_US";
        return;
    }
    state.locale = text;
    // With no underscore find gives npos, so "eo" serves as both language and locale.
    state.systemLanguage = text.substr(0, text.find('_'));
}

std::string Application::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quorvane";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/quorvane";
}

const char* Application::PlatformName(RuntimePlatform platform) {
    switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IOS: return "ios";
    default: return "desktop";
    }
}

bool Application::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    // Matches through PlatformName, so both agree on the names. A new platform must be added to
    // both, and an unknown name leaves out untouched.
    for (auto p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IOS}) {
        if (name == PlatformName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

} // namespace qv
