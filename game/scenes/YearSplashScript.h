#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The splash that names a level as it opens ("YEAR 3"), with the level's drawing when it has
// one; it fades after a second and then starts the music. The loading screen keeps one that
// never fades (ShowSplashForever).
class YearSplashScript : public qv::Component {
public:
    static constexpr float FADE_DELAY = 1.0f;
    static constexpr float DRAWING_FADE_TIME = 2.3f;
    static constexpr float SPLASH_FADE_TIME = 2.2f;
    static constexpr float AFTER_FADE_PAUSE = 0.4f;
    static constexpr const char* UNNAMED = "???";

    bool init = false;
    qv::Ref<qv::GameObject> m1, m2, m3, m4, m5;
    qv::Ref<qv::GameObject> bg;
    // Frames until every text is laid out anew; negative: none pending.
    int shouldRebuild = 1;

    // The splash's words for a level name in the language in force.
    static std::string YearText(const std::string& year);

    void ShowSplash(const std::string& year);
    void ShowSplashForever(const std::string& year);
    void ScheduleTextRebuild() { shouldRebuild = 1; }
    // The drawing shown for `year`, 1 to 5; 0 for none.
    int shownDrawing() const;

    void Start() override;
    void Update() override;

private:
    std::array<qv::GameObject*, 5> Drawings() const;
    void CheckDrawings(const std::string& year);
    void SetText(const std::string& text);
    static void RebuildAllTexts();
};
