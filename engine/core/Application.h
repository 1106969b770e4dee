#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qv {

enum class RuntimePlatform { Desktop, Android, IOS };

// Facts about the running program; tests set them directly on the engine.
struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string systemLanguage = "en"; // two-letter code
    std::string locale = "en_US";      // language and region, as the environment gives it
    std::string persistentDataPath;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    // Opens an address in the user's browser; set by the platform layer.
    std::function<void(const std::string&)> urlOpener;
};

class Application {
public:
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static const std::string& systemLanguage();
    static const std::string& locale();
    static const std::string& persistentDataPath();
    static void Quit();
    static bool quitRequested();
    static void OpenURL(const std::string& url);

    // From LC_ALL, LC_MESSAGES and LANG, in that order ("ar_EG.UTF-8" gives "ar" and "ar_EG").
    static void ReadLocaleFromEnvironment(ApplicationState& state);
    // $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane.
    static std::string DefaultPersistentDataPath();
    static const char* PlatformName(RuntimePlatform platform);
    static bool ParsePlatform(const std::string& name, RuntimePlatform& out);
};

} // namespace qv
