/*
 * Shows a level's name and drawing, and can fade them out and bring in the music.
 * ShowSplashForever sets up the drawing, the words and a delayed text rebuild; ShowSplash does the
 * same, then adds the fades and a timed callback that starts the music and destroys the object.
 * Update runs the rebuild countdown, and init tells Start that a splash has already been set up.
 */
#include "game/scenes/YearSplashScript.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/content/App.h"
#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/i18n/LanguageManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSounds.h"

namespace {

qv::TweenHandle FadeSprite(qv::GameObject* object, float duration) {
    auto* sprite = object ? object->GetComponent<qv::SpriteRenderer>() : nullptr;
    // Unset drawings and objects without a sprite are passed in freely; they just get an empty
    // handle.
    if (!sprite) return {};
    return qv::Tweens::Fade(*sprite, 0.0f, duration).SetDelay(YearSplashScript::FADE_DELAY).SetEase(qv::Ease::InSine);
}

} // namespace

std::string YearSplashScript::YearText(const std::string& year) {
    // An unnamed level shows its marks bare, without the translated words around them.
    if (year == UNNAMED) return UNNAMED;
    return LanguageManager::GetTranslated(TextKey::YEAR_PREFIX) + year +
           LanguageManager::GetTranslated(TextKey::YEAR_SUFFIX);
}

std::array<qv::GameObject*, 5> YearSplashScript::Drawings() const {
    return {m1.get(), m2.get(), m3.get(), m4.get(), m5.get()};
}

int YearSplashScript::shownDrawing() const {
    const auto drawings = Drawings();
    for (size_t i = 0; i < drawings.size(); ++i)
        if (drawings[i] && drawings[i]->activeSelf()) return static_cast<int>(i) + 1;
    // Drawings are numbered from 1, which leaves 0 free to mean none.
    return 0;
}

void YearSplashScript::CheckDrawings(const std::string& year) {
    // All are switched off first, so each early return below leaves no drawing and a repeated call
    // cannot show two.
    for (qv::GameObject* drawing : Drawings())
        if (drawing) drawing->SetActive(false);
    GameManager* gm = GameManager::instance.get();
    if (!gm || year == UNNAMED) return;
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    // The level comes from the manager's current number; the year text only rules out unnamed
    // levels.
    LevelData* level = main ? main->GetNormalLevel(static_cast<int>(gm->currentLvl)) : nullptr;
    if (!level) return;
    const int which = static_cast<int>(level->yearSplashDrawing);
    // Values 1 to 5 select m1 to m5, and other values show nothing.
    if (which >= 1 && which <= 5)
        if (qv::GameObject* drawing = Drawings()[static_cast<size_t>(which - 1)]) drawing->SetActive(true);
}

void YearSplashScript::SetText(const std::string& text) {
    if (auto* label = gameObject().GetComponentInChildren<qv::Text>(true)) label->SetText(text);
}

void YearSplashScript::RebuildAllTexts() {
    for (qv::Text* text : qv::GameObject::FindObjectsOfType<qv::Text>()) text->Rebuild();
}

void YearSplashScript::ShowSplashForever(const std::string& year) {
    CheckDrawings(year);
    // Set so that a Start running after this call does not blank the name.
    init = true;
    SetText(YearText(year));
    shouldRebuild = 1;
}

void YearSplashScript::ShowSplash(const std::string& year) {
    ShowSplashForever(year);
    for (qv::GameObject* drawing : {m5.get(), m4.get(), m3.get(), m2.get(), m1.get()}) FadeSprite(drawing, DRAWING_FADE_TIME);

    qv::GameObject* first = gameObject().children().empty() ? nullptr : gameObject().children().front();
    // The name fades with the splash's backdrop.
    if (auto* label = gameObject().GetComponentInChildren<qv::Text>(true))
        qv::Tweens::Fade(*label, 0.0f, SPLASH_FADE_TIME).SetDelay(FADE_DELAY).SetEase(qv::Ease::InSine);
    // The callback holds a reference it can test, because the object may be destroyed before the
    // sequence ends.
    qv::Ref<qv::GameObject> splash(&gameObject());
    qv::Tweens::NewSequence()
        .AppendInterval(FADE_DELAY + SPLASH_FADE_TIME + AFTER_FADE_PAUSE)
        .AppendCallback([splash] {
            if (!splash) return;
            if (GameManager* gm = GameManager::instance.get()) {
                App* app = App::Inst();
                LevelData* beforeFakeEnd = app ? app->levelBeforeFakeEnd() : nullptr;
                if (beforeFakeEnd && gm->currentLvl == beforeFakeEnd->levelNum) {
                    // The delayed call belongs to the manager because this splash is destroyed a
                    // few lines below, before the second has passed.
                    gm->Invoke("RestartMusic", 1.0f, [] { LevelSounds::RestartMusic(); });
                } else {
                    LevelSounds::PlayMusic();
                    LevelSounds::RestoreMusic();
                }
            }
            qv::Object::Destroy(splash.get());
        })
        .SetTarget(&gameObject());
    FadeSprite(first, SPLASH_FADE_TIME);
}

void YearSplashScript::Start() {
    // Without this test the text set by an earlier ShowSplash call would be wiped.
    if (init) return;
    SetText("");
    RebuildAllTexts();
}

void YearSplashScript::Update() {
    if (shouldRebuild < 0) return;
    // From 1, the first Update only counts down to 0 and the second rebuilds, then -1 stops
    // further work.
    if (shouldRebuild > 0) {
        --shouldRebuild;
        return;
    }
    RebuildAllTexts();
    shouldRebuild = -1;
}
