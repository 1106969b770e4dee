/*
 * Runs the level select window, the options window and the sliding menu holder. Start sets up the
 * tabs and draws the campaign grid through pushGoodLevel, which is run again on each page turn;
 * ShowLevelPack swaps that grid for the buttons of one pack. A click on a level goes through
 * ClickLevel or ClickedPackLevel to a replaceable loader, and the window is then closed at once.
 * What is open, collected or being played is read from SaveControl and GameManager, and both may
 * be absent.
 */
#include "game/level/LevelSelectMenu.h"

#include <algorithm>
#include <cstdint>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#include <cstdlib>
#define QV_HAVE_BACKTRACE 1
#endif

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ActionMap.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/controls/ControlsPanel.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"
#include "game/level/LevelPackButtonScript.h"
#include "game/level/MenuLinks.h"
#include "game/level/UiRectCollider.h"
#include "game/progress/SaveControl.h"

qv::Ref<LevelSelectMenu> LevelSelectMenu::instance;

namespace {

using Pack = App::LevelPack;

// Returns one line per caller, at most 31, since frame 0 is this function itself.
// backtrace_symbols hands out a single allocated block, so one free releases all the names. The
// result is empty where execinfo.h does not exist or the names can't be allocated.
std::string CallStack() {
#ifdef QV_HAVE_BACKTRACE
    void* frames[32];
    int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    if (!names) return {};
    std::string out;
    for (int i = 1; i < count; ++i) out += std::string(names[i]) + "\n";
    std::free(names);
    return out;
#else
    return {};
#endif
}

} // namespace

LevelSelectMenu::LevelSelectMenu() {
    // These callables are tested before each use, so another loader can be put in their place or
    // one left empty. They look up the engine and the controller when called, not when the menu is
    // built.
    sceneLoader = [](const std::string& scene) { qv::Engine::Current().scenes.LoadScene(scene); };
    packLevelLoader = [](App::LevelPack pack, int32_t which) {
        if (GameManager* gm = Controller()) LevelCompletion::ClickedPackLevel(*gm, pack, which);
    };
    backPressed = [] {
        // In the options' controls panel back closes the panel, not the options.
        if (ControlsPanel::HoldsBack()) return false;
        auto& actions = qv::ActionMap::Current();
        // An input map without a "back" action counts as not pressed and is not asked for its
        // state.
        return actions.IsBound("back") && actions.GetActionDown("back");
    };
}

void LevelSelectMenu::Awake() {
    // The first menu to wake becomes the shared instance. A later one still binds its own buttons,
    // and OnDestroy clears the instance only for the menu that holds it.
    if (!instance) instance = this;
    BindButtons();
}

void LevelSelectMenu::Start() {
    // Tabs are switched on or off first, then the normal tab is selected, which also shows the
    // page arrows. pushGoodLevel comes last because it sets whether those arrows can be pressed
    // and hides them for a one-page campaign.
    SetupLevelSelect();
    ShowNormalLevels();
    UpdateAllPackButtonStatus();
    pushGoodLevel(CurrentLevel());
}

void LevelSelectMenu::OnDestroy() {
    if (instance == this) instance.reset();
}

// ---- Lookups ----

App* LevelSelectMenu::GetApp() const { return app ? app : App::Inst(); }

const LevelList* LevelSelectMenu::MainLevels() const {
    App* a = GetApp();
    return a ? a->mainLevels() : nullptr;
}

SaveControl* LevelSelectMenu::Store() { return SaveControl::instance.get(); }

GameManager* LevelSelectMenu::Controller() { return GameManager::instance.get(); }

int32_t LevelSelectMenu::CurrentLevel() const {
    GameManager* gm = Controller();
    return gm ? gm->currentLvl : 0;
}

bool LevelSelectMenu::CanHideOptions() const {
    GameManager* gm = Controller();
    // Without a controller nothing holds the windows open, so hiding is allowed.
    return gm ? gm->canHideOptions : true;
}

bool LevelSelectMenu::IsLevelIn(const std::vector<LevelData*>& levels, int32_t levelNum) {
    return std::any_of(levels.begin(), levels.end(),
                       [&](const LevelData* l) { return l && l->levelNum == levelNum; });
}

// Gives -1 for a level the list does not reach. Callers test for a value above 0 or equal to 1, so
// a short list reads as not collected.
int32_t LevelSelectMenu::ListEntry(const std::vector<int32_t>& list, int32_t levelNum) {
    if (levelNum < 0 || static_cast<size_t>(levelNum) >= list.size()) return -1;
    return list[static_cast<size_t>(levelNum)];
}

void LevelSelectMenu::SetShown(const qv::Ref<qv::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A UiImage takes precedence; the SpriteRenderer is changed only on objects without one.
void LevelSelectMenu::SetImage(const qv::GameObject* object, const qv::Sprite* sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<qv::UiImage>()) image->SetSprite(sprite);
    else if (auto* renderer = object->GetComponent<qv::SpriteRenderer>()) renderer->SetSprite(sprite);
}

template <class T>
T* LevelSelectMenu::ElementComponent(const std::vector<qv::Ref<qv::GameObject>>& list, size_t index) {
    // The lists of texts and icons run parallel to lvlBtns but may be shorter or have gaps, so
    // both cases give null.
    if (index >= list.size() || !list[index]) return nullptr;
    return list[index]->GetComponent<T>();
}

// ---- Windows ----

float LevelSelectMenu::ExtraHeight() {
    qv::Camera* camera = qv::Camera::main();
    // The amount by which the view is taller than 600 units, at 200 units per step of camera size:
    // size 3 gives 0 and size 4 gives 200. Window positions add half of it, so they move with the
    // edge of the view. A size below 3 gives a negative value.
    return camera ? camera->orthographicSize * 200 - 600 : 0;
}

// Window positions in this class have y pointing up, while anchoredPosition.y points down, so the
// sign is flipped here and flipped back in SetLocalPosition. An anchored y of 210 reads as -210.
qv::Vec2 LevelSelectMenu::LocalPosition(const qv::GameObject& window) {
    auto* rect = window.GetComponent<qv::RectTransform>();
    if (!rect) return {};
    return {rect->anchoredPosition.x, -rect->anchoredPosition.y};
}

void LevelSelectMenu::SetLocalPosition(qv::GameObject& window, qv::Vec2 position) {
    if (auto* rect = window.GetComponent<qv::RectTransform>())
        rect->anchoredPosition = {position.x, -position.y};
}

std::string LevelSelectMenu::WindowTweenId(const qv::GameObject& window) {
    // The object's address makes the id unique among living windows. SlideLocalX and SlideLocalY
    // share it, so a new slide in either direction replaces the one under way.
    return "LevelSelectMenu.slide." + std::to_string(reinterpret_cast<uintptr_t>(&window));
}

void LevelSelectMenu::SlideLocalY(qv::GameObject& window, float y, float duration, bool deactivateAtEnd) {
    std::string id = WindowTweenId(window);
    // Without this, an unfinished slide and the new one would both write y each frame. The new
    // tween starts from wherever the window is now, so a change of direction does not jump.
    qv::TweenManager::Current().Kill(id);
    qv::Ref<qv::GameObject> target(&window);
    auto tween = qv::Tweens::To(
        [target] { return target ? LocalPosition(*target).y : 0.0f; },
        [target](float v) {
            if (target) SetLocalPosition(*target, {LocalPosition(*target).x, v});
        },
        y, duration);
    tween.SetId(id).SetTarget(&window);
    if (deactivateAtEnd)
        tween.OnComplete([target] {
            // The window stays active while it slides out, or it would vanish at the first frame
            // of the movement.
            if (target) target->SetActive(false);
        });
}

void LevelSelectMenu::SlideLocalX(qv::GameObject& window, float x, float duration) {
    std::string id = WindowTweenId(window);
    qv::TweenManager::Current().Kill(id);
    qv::Ref<qv::GameObject> target(&window);
    qv::Tweens::To([target] { return target ? LocalPosition(*target).x : 0.0f; },
                   [target](float v) {
                       // Writes x alone and reads y afresh, so the window's height on the screen
                       // is kept.
                       if (target) SetLocalPosition(*target, {v, LocalPosition(*target).y});
                   },
                   x, duration)
        .SetId(id)
        .SetTarget(&window);
}

void LevelSelectMenu::ShowLevels() {
    if (!levelSelect) return;
    if (LevelsShown()) {
        // While the controller forbids hiding, a press on the button has no effect, not even the
        // click sound.
        if (!CanHideOptions()) return;
        HideLevels();
    } else {
        // Strawberries may have been collected since the window was last open, so the tabs are
        // brought up to date before it appears.
        UpdateAllPackButtonStatus();
        levelSelect->SetActive(true);
        // Slides up to rest at -210 on a 600 unit view; HideLevels takes it down to -600. With 200
        // units of extra height the two become -310 and -700.
        SlideLocalY(*levelSelect, -0.5f * ExtraHeight() - 210, SLIDE_TIME, false);
    }
    MenuLinks::PlayButtonClick();
}

void LevelSelectMenu::HideLevels() {
    // The callback runs on each call, even when the window is not shown or may not be hidden.
    // HideOptions calls its own only for a window that is shown.
    if (onHideLevelSelect) onHideLevelSelect();
    if (CanHideOptions() && LevelsShown())
        SlideLocalY(*levelSelect, -0.5f * ExtraHeight() - 600, SLIDE_TIME, true);
}

// A window that is sliding out still counts as shown until its tween ends and deactivates it.
bool LevelSelectMenu::LevelsShown() const { return levelSelect && levelSelect->activeSelf(); }

void LevelSelectMenu::ShowOptions() {
    if (!optionsMenu) return;
    if (OptionsShown()) {
        HideOptions();
    } else {
        optionsMenu->SetActive(true);
        // This window lives above the view: it rests at 120 and leaves upwards to 600, where the
        // level select leaves downwards. Extra height is therefore added here and subtracted
        // there.
        SlideLocalY(*optionsMenu, 120 + 0.5f * ExtraHeight(), SLIDE_TIME, false);
    }
    MenuLinks::PlayButtonClick();
}

void LevelSelectMenu::HideOptions() {
    if (!OptionsShown()) return;
    if (onHideOptions) onHideOptions();
    SlideLocalY(*optionsMenu, 600 + 0.5f * ExtraHeight(), SLIDE_TIME, true);
}

bool LevelSelectMenu::OptionsShown() const { return optionsMenu && optionsMenu->activeSelf(); }

void LevelSelectMenu::ShowMenu() {
    if (MenuBtnHolder) {
        // The position is the only record of open or closed, so a press in the middle of a slide
        // is decided by the sign of x at that moment.
        float x = LocalPosition(*MenuBtnHolder).x;
        SlideLocalX(*MenuBtnHolder, x >= 0 ? MENU_CLOSED_X : MENU_OPEN_X, MENU_SLIDE_TIME);
    }
    MenuLinks::PlayButtonClick();
}

void LevelSelectMenu::CloseMenu() {
    if (MenuBtnHolder) SlideLocalX(*MenuBtnHolder, MENU_CLOSED_X, MENU_SLIDE_TIME);
}

// ---- Closing by a click outside ----

bool LevelSelectMenu::ClickStarted() const {
    // Asked before the mouse test, so backPressed runs on every check and is not skipped when the
    // mouse button is down.
    bool back = backPressed && backPressed();
    return qv::Input::Current().GetMouseButtonDown(SDL_BUTTON_LEFT) || back;
}

// The windows are tested through physics colliders, which SyncAll first brings in line with the
// interface rectangles. No hit with the given tag under the pointer means outside.
bool LevelSelectMenu::ClickedOutside(const std::string& tag) const {
    UiRectCollider::SyncAll();
    qv::Vec2 world = UiRectCollider::ScreenToWorld(qv::Input::Current().mousePosition());
    return qv::Physics2D::OverlapPointAll(world, tag).empty();
}

void LevelSelectMenu::CheckHideOptions() {
    if (!ClickStarted() || !OptionsShown()) return;
    if (ClickedOutside("OptionsWindow")) HideOptions();
}

void LevelSelectMenu::CheckHideLevels() {
    if (!ClickStarted() || !LevelsShown()) return;
    if (ClickedOutside("LevelsWindow")) HideLevels();
}

void LevelSelectMenu::CheckHideMenu() {
    if (!MenuBtnHolder || !ClickStarted()) return;
    // A holder further left than -130 counts as closed, so a click elsewhere does not start
    // another slide.
    if (LocalPosition(*MenuBtnHolder).x < -130) return;
    if (ClickedOutside("BtnHolder")) SlideLocalX(*MenuBtnHolder, MENU_CLOSED_X, MENU_SLIDE_TIME);
}

// ---- The main grid ----

void LevelSelectMenu::pushGoodLevel(int32_t which) {
    // Redraws the current page in passes whose order matters: the defaults come first, then the
    // look of each position, then the mark of the level in play, and the last page overrides what
    // the earlier passes set. It can be run again at any time, because what one page changes is
    // reset for the next.
    const LevelList* main = MainLevels();
    SaveControl* store = Store();
    GameManager* gm = Controller();
    // Levels numbered up to and including W can be played. Without a store W is 0, which leaves
    // only the first level open.
    const int32_t W = store ? store->LastWonLevel() : 0;
    const int32_t p = GameManager::levelSelectPage;
    const size_t N = lvlBtns.size();
    // The last two entries of lvlBtns are kept for the finale. Loops over normal levels therefore
    // stop at i + 2 < N, written as a sum because N - 2 would wrap around for a shorter list.
    if (N < 2) {
        qv::Log::Warning("LevelSelectMenu: the level buttons are missing");
        return;
    }
    const bool warpsShown = GameManager::IS_PLENAR && store && store->warpSwitchesUnlocked;
    // Gives the list references below something lasting to refer to when there is no campaign.
    static const std::vector<LevelData*> none;
    const std::vector<LevelData*>& strawLevels = main ? main->GetLevelsWithStrawberry() : none;
    const std::vector<LevelData*>& warpLevels = main ? main->GetLevelsWithWarp() : none;
    const LevelData* last = main ? main->GetLastLevel() : nullptr;
    // With no last level this is -1, and every position of the grid is then hidden as lying beyond
    // the end.
    const int32_t lastNum = last ? last->levelNum : -1;
    const std::vector<int32_t>& strawGot = SaveControl::strawberryGot;
    const std::vector<int32_t>& warpGotList = SaveControl::warpGot;

    // 1. Arrows usable, finale buttons put away, the whole grid shown.
    if (changePageLeft) changePageLeft->SetInteractable(true);
    if (changePageRight) changePageRight->SetInteractable(true);
    for (const qv::Ref<qv::Button>& finale : {finalbtn, finalWarpbtn}) {
        if (!finale) continue;
        finale->SetInteractable(false);
        finale->gameObject().SetActive(false);
    }
    // The last page hides the positions from 6 on, so they have to come back when the player turns
    // to another page.
    for (size_t i = 6; i + 2 < N; ++i) SetShown(lvlBtns[i], true);

    // 2. Every grid position.
    for (size_t i = 0; i + 2 < N; ++i) {
        qv::GameObject* button = lvlBtns[i].get();
        if (!button) continue;
        // Level numbers start at 0 and labels at 1: position 3 on page 0 is level 3 and reads "4".
        // Each further page adds LEVELS_PER_PAGE.
        const int32_t n = LEVELS_PER_PAGE * p + static_cast<int32_t>(i);
        const bool straw = IsLevelIn(strawLevels, n);
        const bool warp = warpsShown && IsLevelIn(warpLevels, n);
        // A level with both a warp and a strawberry gets the warp look. The disabled and the
        // clicked sprites are picked in the same order.
        SetImage(button, warp ? warplevelBtn : straw ? strawlevelBtn : levelBtn);
        if (qv::Text* text = ElementComponent<qv::Text>(lvltxtsBtns, i)) text->SetText(std::to_string(n + 1));
        if (i < lvlstrawberriesBtns.size()) SetShown(lvlstrawberriesBtns[i], false);
        if (i < lvlwarpsBtns.size()) SetShown(lvlwarpsBtns[i], false);
        if (n > lastNum) {
            button->SetActive(false);
        } else {
            auto* selectable = button->GetComponent<qv::Button>();
            // With W = 4, levels 0 to 4 can be pressed and level 5 is the first locked one.
            // Collected icons are shown only for open levels, having been hidden for all a few
            // lines above.
            if (n > W) {
                if (selectable) selectable->SetInteractable(false);
                SetImage(button, warp ? warplevelDisBtn : straw ? strawlevelDisBtn : levelDisBtn);
            } else {
                if (selectable) selectable->SetInteractable(true);
                if (straw && ListEntry(strawGot, n) > 0 && i < lvlstrawberriesBtns.size())
                    SetShown(lvlstrawberriesBtns[i], true);
                if (warp && ListEntry(warpGotList, n) > 0 && i < lvlwarpsBtns.size())
                    SetShown(lvlwarpsBtns[i], true);
            }
        }
        if (i < lvltxtsBtns.size() && lvltxtsBtns[i]) {
            // The number sits 17 units to the left on strawberry and warp levels. It must also be
            // set back to 0, since the same text serves another level after a page turn.
            if (auto* rect = lvltxtsBtns[i]->GetComponent<qv::RectTransform>())
                rect->anchoredPosition.x = straw || warp ? -17.0f : 0.0f;
        }
    }

    // 3. The current level's mark.
    const bool packChosen = gm && gm->currentLvlPack != Pack::UNDEFINED;
    const bool inWarp = gm && gm->warpzone;
    // Only a campaign level on the visible page is marked, not a pack level or a warp zone. On
    // page 1, which = LEVELS_PER_PAGE + 2 marks position 2.
    if (which >= LEVELS_PER_PAGE * p && which < LEVELS_PER_PAGE * p + LEVELS_PER_PAGE && !inWarp && !packChosen) {
        const int32_t k = which % LEVELS_PER_PAGE;
        // On the last page position 6 belongs to the finale area, and the final two buttons are
        // never marked.
        if (!(p == LAST_PAGE && k == 6) && static_cast<size_t>(k) + 2 < N) {
            const bool straw = IsLevelIn(strawLevels, which);
            const bool warp = warpsShown && IsLevelIn(warpLevels, which);
            SetImage(lvlBtns[static_cast<size_t>(k)].get(),
                     warp ? warpclickedLevelBtn : straw ? strawclickedLevelBtn : clickedLevelBtn);
        }
    }

    // 4, 5. The last page: six levels and the two finale buttons.
    if (p == LAST_PAGE) {
        // In the parallel lists, index a holds the parts of the strawberry finale and index b
        // those of the warp finale.
        const size_t a = N - 2, b = N - 1;
        if (a < lvlwarpsBtns.size()) SetShown(lvlwarpsBtns[a], false);
        // Hiding comes before the finale buttons are activated, so one that is also listed in
        // lvlBtns still ends up visible.
        for (size_t i = 6; i < N; ++i) SetShown(lvlBtns[i], false);
        for (const qv::Ref<qv::Button>& finale : {finalbtn, finalWarpbtn})
            if (finale) finale->gameObject().SetActive(true);
        if (b < lvltxtsBtns.size()) SetShown(lvltxtsBtns[b], true);
        if (a < lvltxtsBtns.size()) SetShown(lvltxtsBtns[a], true);
        if (a < lvlstrawberriesBtns.size()) SetShown(lvlstrawberriesBtns[a], true);
        if (b < lvlwarpsBtns.size()) SetShown(lvlwarpsBtns[b], true);
        // Both finales are first drawn as locked; the two checks below take the padlock and the
        // counter away again.
        SetShown(padlockfinale, true);
        SetShown(padlockfinalewarp, true);

        const int32_t strawTotal = static_cast<int32_t>(strawLevels.size());
        // Counts only entries equal to 1; a level the list does not reach gives -1 and is left
        // out.
        const int32_t s = static_cast<int32_t>(std::count_if(strawLevels.begin(), strawLevels.end(), [&](const LevelData* l) {
            return l && ListEntry(strawGot, l->levelNum) == 1;
        }));
        const LevelData* oneBefore = main ? main->GetOneBeforeLast() : nullptr;
        // Needs every strawberry and also progress up to the level before the last. With 11 of 12
        // strawberries it stays locked, however far the player has come.
        if (s == strawTotal && oneBefore && W >= oneBefore->levelNum) {
            if (finalbtn) finalbtn->SetInteractable(true);
            SetShown(padlockfinale, false);
            if (a < lvltxtsBtns.size()) SetShown(lvltxtsBtns[a], false);
            if (a < lvlstrawberriesBtns.size()) SetShown(lvlstrawberriesBtns[a], false);
        }
        if (strawberryText) strawberryText->SetText(std::to_string(s) + " / " + std::to_string(strawTotal));

        const int32_t warpTotal = main ? static_cast<int32_t>(main->GetLevelsWithWarp().size()) : 0;
        const std::vector<LevelData*>& allWarps = main ? main->GetLevelsWithWarp() : none;
        const int32_t w = static_cast<int32_t>(std::count_if(allWarps.begin(), allWarps.end(), [&](const LevelData* l) {
            return l && ListEntry(warpGotList, l->levelNum) == 1;
        }));
        // Only the warp count matters here, not the level reached. A campaign without warp levels
        // meets it with 0 of 0.
        if (w == warpTotal) {
            if (finalWarpbtn) finalWarpbtn->SetInteractable(true);
            SetShown(padlockfinalewarp, false);
            if (b < lvltxtsBtns.size()) SetShown(lvltxtsBtns[b], false);
            if (b < lvlwarpsBtns.size()) SetShown(lvlwarpsBtns[b], false);
            if (b < lvlstrawberriesBtns.size()) SetShown(lvlstrawberriesBtns[b], false);
        }
        if (warpText) warpText->SetText(std::to_string(w) + " / " + std::to_string(warpTotal));
    }

    // 6. Arrows at the ends of the campaign.
    if (changePageLeft) changePageLeft->SetInteractable(p != 0);
    if (changePageRight)
        changePageRight->SetInteractable(LEVELS_PER_PAGE * p + static_cast<int32_t>(N) - 2 < lastNum);

    // 7. The warp finale belongs to the full edition.
    if (!GameManager::IS_PLENAR && finalWarpbtn) finalWarpbtn->gameObject().SetActive(false);

    // A campaign that fits on one page has nowhere to turn to.
    if (!HasSeveralPages())
        for (const qv::Ref<qv::Button>& arrow : {changePageLeft, changePageRight})
            if (arrow) arrow->gameObject().SetActive(false);
}

// ---- Locked levels ----

void LevelSelectMenu::Update() {
    // Finds presses on locked buttons by reading the mouse directly and comparing it with the
    // button rectangles. The two finale entries at the end of lvlBtns are left out.
    if (!LevelsShown() || !qv::Input::Current().GetMouseButtonDown(SDL_BUTTON_LEFT)) return;
    const qv::Vec2 pointer = qv::Input::Current().mousePosition();
    for (size_t i = 0; i + 2 < lvlBtns.size(); ++i)
        if (lvlBtns[i]) ShakeIfLockedUnder(*lvlBtns[i], pointer);
    for (const qv::Ref<qv::Button>& button : buttonsLevels_pack)
        if (button) ShakeIfLockedUnder(button->gameObject(), pointer);
}

void LevelSelectMenu::ShakeIfLockedUnder(qv::GameObject& buttonObject, qv::Vec2 pointer) {
    auto* button = buttonObject.GetComponent<qv::Button>();
    auto* rect = buttonObject.GetComponent<qv::RectTransform>();
    const qv::Canvas* canvas = buttonObject.GetComponentInParent<qv::Canvas>();
    // An open button answers with its own click, and a hidden one must not react, so only visible
    // locked buttons go on.
    if (!button || button->interactable() || !rect || !canvas || !buttonObject.activeInHierarchy()) return;
    // The pointer is in screen pixels, so the button's canvas rectangle is converted before the
    // two are compared.
    const qv::Rect onScreen = canvas->CanvasToScreen(qv::CanvasRectOf(buttonObject), qv::CurrentScreenSize());
    if (!onScreen.Contains(pointer)) return;
    // A locked level answers a press with a short shake, so the press is seen to be refused.
    const std::string id = "LevelSelectMenu.locked." + std::to_string(reinterpret_cast<uintptr_t>(&buttonObject));
    auto& tweens = qv::TweenManager::Current();
    // A press during a shake is ignored. Otherwise restX would be read from a displaced button,
    // and the button would come to rest in the wrong place.
    if (tweens.IsTweening(id)) return;
    qv::Ref<qv::GameObject> target(&buttonObject);
    const float restX = rect->anchoredPosition.x;
    auto setX = [target](float x) {
        if (auto* r = target ? target->GetComponent<qv::RectTransform>() : nullptr) r->anchoredPosition.x = x;
    };
    // Goes right, then left through the rest position, then back to it. The middle part covers
    // twice the distance in twice the time, so the speed is even and the whole takes four
    // LOCKED_SHAKE_TIME.
    qv::Tweens::NewSequence()
        .Append(qv::Tweens::FromTo(setX, restX, restX + LOCKED_SHAKE, LOCKED_SHAKE_TIME))
        .Append(qv::Tweens::FromTo(setX, restX + LOCKED_SHAKE, restX - LOCKED_SHAKE, 2 * LOCKED_SHAKE_TIME))
        .Append(qv::Tweens::FromTo(setX, restX - LOCKED_SHAKE, restX, LOCKED_SHAKE_TIME))
        .SetId(id)
        .SetTarget(&buttonObject);
}

void LevelSelectMenu::ChangeLevelPage(int32_t change) {
    // Clamped at both ends, so going back from page 0 stays there. The page is static in
    // GameManager and thus outlives this menu.
    GameManager::levelSelectPage = std::clamp(GameManager::levelSelectPage + change, 0, LAST_PAGE);
    pushGoodLevel(CurrentLevel());
    GameManager* gm = Controller();
    // Page turns within the first 0.2 seconds of a level make no sound.
    if (!gm || gm->timeOnLevel > 0.2f) MenuLinks::PlayButtonClick();
}

void LevelSelectMenu::ClickLevel(int32_t whichListNum) {
    GameManager* gm = Controller();
    const LevelList* main = MainLevels();
    // Once everything is powered, clicks on the grid are refused, except on the level before the
    // last and while a pack level is being played.
    if (gm && gm->allPowered) {
        const LevelData* oneBefore = main ? main->GetOneBeforeLast() : nullptr;
        const bool heldOnLevelSelect = oneBefore && gm->currentLvl == oneBefore->levelNum;
        if (!heldOnLevelSelect && gm->currentSpecialLvl == -1) return;
    }
    if (gm) {
        gm->currentLvlPack = Pack::UNDEFINED;
        gm->currentSpecialLvl = -1;
    }
    qv::Log::Info("ClickLevel: " + std::to_string(whichListNum));
    // Turns the grid position into a level number: position 3 on page 1 asks for LEVELS_PER_PAGE +
    // 3.
    LevelData* level = main ? main->GetNormalLevel(whichListNum + LEVELS_PER_PAGE * GameManager::levelSelectPage) : nullptr;
    // Choosing the level already in play does nothing, unless the player is in its warp zone or on
    // the winter stage, where the click has to load it.
    if (level && gm && level == gm->currentLvlData && !gm->warpzone && !gm->onWinterStage) return;
    if (gm) gm->warpzone = false;
    // A number with no campaign level leads to the app's final level; the error is logged only
    // when that is missing too.
    if (!level) {
        App* a = GetApp();
        level = a ? a->final : nullptr;
    }
    if (!level) {
        qv::Log::Error("ClickLevel: no level " + std::to_string(whichListNum) + " and no final level");
        return;
    }
    if (sceneLoader) sceneLoader(level->GetSceneName());
    MenuLinks::SilenceMusic();
    if (gm) {
        if (gm->towerspawner) gm->towerspawner->Reset(nullptr);
        if (gm->towerButton) gm->towerButton->Reset();
    }
    CloseForChosenLevel();
}

void LevelSelectMenu::CloseForChosenLevel() {
    // The chosen level replaces the one below at the end of this frame, and its preparation
    // stops every tween, so the window goes at once instead of sliding away.
    if (!LevelsShown()) return;
    if (onHideLevelSelect) onHideLevelSelect();
    qv::TweenManager::Current().Kill(WindowTweenId(*levelSelect));
    // Leaves the window where the slide in HideLevels would have ended, so the next ShowLevels can
    // slide it in from there. The running slide is killed first, or it would move the window
    // again.
    SetLocalPosition(*levelSelect, {LocalPosition(*levelSelect).x, -0.5f * ExtraHeight() - 600});
    levelSelect->SetActive(false);
}

// ---- Tabs and packs ----

void LevelSelectMenu::ShowNormalLevels() {
    // Tabs are cleared before one is marked, here and in ShowLevelPack; the other way round the
    // new mark would be wiped.
    SetAllTabButtonsNotClicked();
    if (BtnSetNormalLevels) SetImage(&BtnSetNormalLevels->gameObject(), clickedLevelBtn);
    SetShown(levelsButtonsContainer_pack, false);
    SetShown(levelsButtonsContainer_normal, true);
    const bool pages = HasSeveralPages();
    if (changePageLeft) changePageLeft->gameObject().SetActive(pages);
    if (changePageRight) changePageRight->gameObject().SetActive(pages);
}

bool LevelSelectMenu::HasSeveralPages() const {
    const LevelList* main = MainLevels();
    // The list is checked for being empty before its last level is asked for.
    const LevelData* last = main && !main->GetNormalLevels().empty() ? main->GetLastLevel() : nullptr;
    // Numbers start at 0, so a last level numbered exactly LEVELS_PER_PAGE is already the first
    // one of a second page.
    return last && last->levelNum >= LEVELS_PER_PAGE;
}

void LevelSelectMenu::ShowLevelPack(App::LevelPack pack) {
    if (changePageLeft) changePageLeft->gameObject().SetActive(false);
    if (changePageRight) changePageRight->gameObject().SetActive(false);
    SetShown(levelsButtonsContainer_pack, true);
    SetShown(levelsButtonsContainer_normal, false);
    App* a = GetApp();
    const LevelList* levels = a ? a->GetPackLevels(pack) : nullptr;
    const size_t count = levels ? levels->GetNormalLevels().size() : 0;
    SaveControl* store = Store();
    const int32_t unlocked = store ? store->GetPackLevelUnlocked(pack) : 0;
    // In a pack of 10 the trophy appears when the unlocked value reaches 10; 9 only means that the
    // tenth level is open. A pack without levels counts as finished.
    const bool finished = unlocked >= static_cast<int32_t>(count);
    SetShown(trophyNotWon, !finished);
    SetShown(trophy, finished);
    updatePackButtonsLevels(pack);
    SetAllTabButtonsNotClicked();
    if (LevelPackButtonScript* tab = GetPackButton(pack)) tab->SetClicked(true);
}

void LevelSelectMenu::ClickedPackLevel(int32_t which) {
    // The buttons are shared by all packs, so the position alone is not enough:
    // lastSelectedLevelPack, set when the pack was shown, says which pack is meant.
    if (packLevelLoader) packLevelLoader(lastSelectedLevelPack, which);
    // A finished pack shows its trophy and keeps the player here; a level leaves.
    if (qv::Engine::Current().scenes.hasPendingLoads()) CloseForChosenLevel();
}

void LevelSelectMenu::updatePackButtonsLevels(App::LevelPack withPack) {
    lastSelectedLevelPack = withPack;
    // The controller gets its own copy of the choice, which has to change together with the one in
    // the menu.
    if (GameManager* gm = Controller()) gm->lastSelectedLevelPack = withPack;
    App* a = GetApp();
    const LevelList* levels = a ? a->GetPackLevels(withPack) : nullptr;
    const size_t count = levels ? levels->GetNormalLevels().size() : 0;
    SaveControl* store = Store();
    const int32_t u = store ? store->GetPackLevelUnlocked(withPack) : 0;
    GameManager* gm = Controller();
    for (size_t i = 0; i < buttonsLevels_pack.size(); ++i) {
        qv::Button* button = buttonsLevels_pack[i].get();
        if (!button) continue;
        if (auto* text = button->gameObject().GetComponentInChildren<qv::Text>(true))
            text->SetText(std::to_string(i + 1));
        // A pack with fewer levels than there are buttons hides the rest; a larger pack shown
        // later activates them again.
        if (i >= count) {
            button->gameObject().SetActive(false);
            continue;
        }
        button->gameObject().SetActive(true);
        const int32_t index = static_cast<int32_t>(i);
        // With u = 3 the buttons labelled 1 to 4 can be pressed and 5 is the first disabled one.
        if (index > u) {
            button->SetInteractable(false);
            SetImage(&button->gameObject(), levelDisBtn);
        } else {
            button->SetInteractable(true);
            // The pack is compared as well as the index, because the same index exists in other
            // packs.
            const bool playing = gm && withPack == gm->currentLvlPack && index == gm->currentSpecialLvl;
            SetImage(&button->gameObject(), playing ? clickedLevelBtn : levelBtn);
        }
    }
}

void LevelSelectMenu::SetAllTabButtonsNotClicked() {
    if (BtnSetNormalLevels) SetImage(&BtnSetNormalLevels->gameObject(), levelBtn);
    for (Pack pack : AllValues(Pack{})) {
        // UNDEFINED has no tab, and asking GetPackButton for it would log an error with a call
        // stack.
        if (pack == Pack::UNDEFINED) continue;
        LevelPackButtonScript* tab = GetPackButton(pack);
        // Locked tabs keep the sprite they have.
        if (tab && tab->BtnSetWinterLevels && tab->BtnSetWinterLevels->interactable()) tab->SetClicked(false);
    }
}

void LevelSelectMenu::UpdateAllPackButtonStatus() {
    for (Pack pack : AllValues(Pack{})) {
        if (pack == Pack::UNDEFINED) continue;
        if (LevelPackButtonScript* tab = GetPackButton(pack)) tab->UpdateBtnStatus();
    }
}

void LevelSelectMenu::SetupLevelSelect() {
    App* a = GetApp();
    for (Pack pack : AllValues(Pack{})) {
        if (pack == Pack::UNDEFINED) continue;
        // Without an app no pack counts as active, and its tab is hidden.
        if (LevelPackButtonScript* tab = GetPackButton(pack))
            tab->gameObject().SetActive(a && a->LevelPackActive(pack));
    }
    SetShown(achievementsButton, a && a->achievementsListButtonActive());
}

LevelPackButtonScript* LevelSelectMenu::GetPackButton(App::LevelPack pack) const {
    // With no default label, compilers can warn when a new pack is added without a case. The
    // return after the switch covers values outside the enumeration.
    switch (pack) {
    case Pack::WINTER: return winterLevelPackButton.get();
    case Pack::TILE_SHIFTING: return secondLevelPackButton.get();
    case Pack::HOUSE_BUILDING: return thirdLevelPackButton.get();
    case Pack::UNDEFINED: qv::Log::Error("Undefined level pack \n" + CallStack()); return nullptr;
    }
    return nullptr;
}

void LevelSelectMenu::ChangeLevelsSortingLayer(const std::string& which) {
    if (canvasLEVELS) canvasLEVELS->sortingLayerName = which;
    // An object may carry a renderer, a canvas or both, and each has its own sorting layer to
    // change.
    auto setOn = [&](const qv::GameObject* object) {
        if (!object) return;
        if (auto* renderer = object->GetComponent<qv::SpriteRenderer>()) renderer->sortingLayerName = which;
        if (auto* canvas = object->GetComponent<qv::Canvas>()) canvas->sortingLayerName = which;
    };
    for (const qv::Ref<qv::GameObject>& o : {trophy, trophyNotWon, bgLEVELS, padlockfinale, padlockfinalewarp})
        setOn(o.get());
    if (!lvlstrawberriesBtns.empty()) setOn(lvlstrawberriesBtns.back().get());
    if (!lvlwarpsBtns.empty()) setOn(lvlwarpsBtns.back().get());
    for (const auto& o : lvlstrawberriesBtns) setOn(o.get());
    for (const auto& o : lvlwarpsBtns) setOn(o.get());
}

// ---- Options ----

void LevelSelectMenu::ClickLanguage(int32_t which) {
    qv::Log::Info("Click: " + std::to_string(which));
    // A negative choice falls back to the first language. One beyond the buttons is still stored,
    // but no button is marked for it.
    if (which < 0) which = 0;
    GameManager::languageChosen = which;
    for (const auto& button : languageBtns) SetImage(button.get(), langaugeBtn);
    if (static_cast<size_t>(which) < languageBtns.size())
        SetImage(languageBtns[static_cast<size_t>(which)].get(), clickedLangaugeBtn);
    if (SaveControl* store = Store()) {
        // The language is saved along with the collected lists, so it must be set in GameManager
        // before this call.
        store->UpdateSaveStatus(CurrentLevel(), GameManager::strawberryGot, GameManager::warpGot,
                                GameManager::easterGot, GameManager::languageChosen, false);
        store->Save();
    }
    MenuLinks::UpdateOptionsStrings();
    MenuLinks::PlayButtonClick();
}

void LevelSelectMenu::ResetProgress() {
    // Progress is cleared before the first level is requested, so that the scene does not start
    // from the old state.
    SaveControl::ResetProgress();
    if (GameManager* gm = Controller()) gm->warpzone = false;
    const LevelList* main = MainLevels();
    const LevelData* first = main ? main->GetNormalLevelByIndex(0) : nullptr;
    if (first && sceneLoader) sceneLoader(first->GetSceneName());
    MenuLinks::SilenceMusic();
    HideOptions();
}

void LevelSelectMenu::ShowAchievements() { MenuLinks::ShowAchievements(); }

void LevelSelectMenu::BindButtons() {
    // Each call adds handlers, so this runs once, from Awake; a second run would make every click
    // count twice. The handlers hold a reference that is tested first, since a click may come
    // after the menu is gone.
    for (size_t i = 0; i < lvlBtns.size(); ++i) {
        // The two finale entries get no ClickLevel handler, because their index is not a position
        // in the grid.
        if (i + 2 >= lvlBtns.size() || !lvlBtns[i]) continue;
        if (auto* button = lvlBtns[i]->GetComponent<qv::Button>()) {
            qv::Ref<LevelSelectMenu> self(this);
            int32_t position = static_cast<int32_t>(i);
            button->onClick.Add([self, position] {
                if (self) self->ClickLevel(position);
            });
        }
    }
    for (size_t i = 0; i < buttonsLevels_pack.size(); ++i) {
        if (!buttonsLevels_pack[i]) continue;
        qv::Ref<LevelSelectMenu> self(this);
        // The position is copied into the handler; a reference to the loop variable would be dead
        // by the time of the click.
        int32_t position = static_cast<int32_t>(i);
        buttonsLevels_pack[i]->onClick.Add([self, position] {
            if (self) self->ClickedPackLevel(position);
        });
    }
    for (size_t i = 0; i < languageBtns.size(); ++i) {
        if (!languageBtns[i]) continue;
        if (auto* button = languageBtns[i]->GetComponent<qv::Button>()) {
            qv::Ref<LevelSelectMenu> self(this);
            int32_t language = static_cast<int32_t>(i);
            button->onClick.Add([self, language] {
                if (self) self->ClickLanguage(language);
            });
        }
    }
    qv::Ref<LevelSelectMenu> self(this);
    if (changePageLeft) changePageLeft->onClick.Add([self] { if (self) self->ChangeLevelPage(-1); });
    if (changePageRight) changePageRight->onClick.Add([self] { if (self) self->ChangeLevelPage(1); });
    if (BtnSetNormalLevels) BtnSetNormalLevels->onClick.Add([self] { if (self) self->ShowNormalLevels(); });
}
