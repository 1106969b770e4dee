#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/content/App.h"

namespace qv {
class Button;
class Canvas;
class GameObject;
class Text;
struct Sprite;
}
class GameManager;
class LevelData;
class LevelPackButtonScript;
class SaveControl;

// The in-game interface around the board: the level-select window (a paged grid of the main
// campaign, 18 levels a page, the two finale buttons on the last page, one tab per level pack
// and the pack grid), the options window with the language buttons, and the slide-out side
// menu. Windows close when the player clicks outside them. The level controller holds one and
// hands its level-select and menu operations on to it.
//
// Window positions are the "local" offsets the level controller speaks of: x to the right and
// y upwards from each window's anchor, in interface units; they are kept in the windows'
// RectTransform anchoredPosition (x as it is, y negated, since the interface counts y
// downwards).
class LevelSelectMenu : public qv::Component {
public:
    // The live menus; none until one wakes.
    static qv::Ref<LevelSelectMenu> instance;

    // The catalogue; none means App::Inst().
    App* app = nullptr;

    // ---- Set on the menus' scene object ----
    qv::Ref<qv::GameObject> levelSelect;
    qv::Ref<qv::GameObject> optionsMenu;
    // The side menu: open at local x 82, closed at -140.
    qv::Ref<qv::GameObject> MenuBtnHolder;
    qv::Ref<qv::Canvas> canvasLEVELS;
    qv::Ref<qv::GameObject> bgLEVELS, trophy, trophyNotWon, padlockfinale, padlockfinalewarp;
    // Elements 0 .. N - 3 are the grid positions of a page, N - 2 and N - 1 belong to the two
    // finale buttons. The other three lists run parallel.
    std::vector<qv::Ref<qv::GameObject>> lvlBtns;
    std::vector<qv::Ref<qv::GameObject>> lvlstrawberriesBtns, lvlwarpsBtns, lvltxtsBtns;
    qv::Ref<qv::Button> finalbtn, finalWarpbtn;
    qv::Ref<qv::Text> strawberryText, warpText;
    qv::Ref<qv::Button> changePageLeft, changePageRight;
    qv::Ref<qv::Button> BtnSetNormalLevels;
    qv::Ref<LevelPackButtonScript> winterLevelPackButton, secondLevelPackButton, thirdLevelPackButton;
    qv::Ref<qv::GameObject> levelsButtonsContainer_normal, levelsButtonsContainer_pack;
    std::vector<qv::Ref<qv::Button>> buttonsLevels_pack;
    qv::Ref<qv::GameObject> achievementsButton;
    // One per display language, in language id order (0 English ... 12 Japanese).
    std::vector<qv::Ref<qv::GameObject>> languageBtns;
    const qv::Sprite* levelBtn = nullptr;
    const qv::Sprite* clickedLevelBtn = nullptr;
    const qv::Sprite* levelDisBtn = nullptr;
    const qv::Sprite* strawlevelBtn = nullptr;
    const qv::Sprite* strawclickedLevelBtn = nullptr;
    const qv::Sprite* strawlevelDisBtn = nullptr;
    const qv::Sprite* warplevelBtn = nullptr;
    const qv::Sprite* warpclickedLevelBtn = nullptr;
    const qv::Sprite* warplevelDisBtn = nullptr;
    const qv::Sprite* langaugeBtn = nullptr;
    const qv::Sprite* clickedLangaugeBtn = nullptr;

    // ---- State ----
    // The pack whose grid was shown last.
    App::LevelPack lastSelectedLevelPack = App::LevelPack::UNDEFINED;
    // Called when the options window / the level select is asked to close.
    std::function<void()> onHideOptions;
    std::function<void()> onHideLevelSelect;
    // Loads a scene by name; the engine's scene manager unless replaced.
    std::function<void(const std::string&)> sceneLoader;
    // Loads a pack level or shows the pack's trophy (level completion).
    std::function<void(App::LevelPack, int32_t)> packLevelLoader;
    // Whether the navigation's back button went down this frame; the "back" action unless
    // replaced.
    std::function<bool()> backPressed;

    static constexpr int32_t LEVELS_PER_PAGE = 18;
    static constexpr int32_t LAST_PAGE = 4;
    static constexpr float SLIDE_TIME = 0.3f;
    static constexpr float MENU_SLIDE_TIME = 0.2f;
    static constexpr float MENU_OPEN_X = 82;
    static constexpr float MENU_CLOSED_X = -140;

    LevelSelectMenu();

    // How far (interface units) and how fast a locked level's button shakes when pressed.
    static constexpr float LOCKED_SHAKE = 6;
    static constexpr float LOCKED_SHAKE_TIME = 0.05f;

    void Awake() override;
    void Start() override;
    // A press on a locked level's button shakes it.
    void Update() override;
    void OnDestroy() override;

    // ---- Windows ----
    void ShowLevels();
    void HideLevels();
    bool LevelsShown() const;
    void ShowOptions();
    void HideOptions();
    bool OptionsShown() const;
    void ShowMenu();
    // The side menu slides shut (each level opens with it closed).
    void CloseMenu();
    // A click outside (or the back button) closes the options, the level select and the side
    // menu; the level controller calls these every frame, in this order.
    void CheckHideOptions();
    void CheckHideLevels();
    void CheckHideMenu();

    // ---- The main grid ----
    void pushGoodLevel(int32_t which);
    void ChangeLevelPage(int32_t change);
    void ClickLevel(int32_t whichListNum);

    // ---- Tabs and packs ----
    void ShowNormalLevels();
    void ShowLevelPack(App::LevelPack pack);
    // A pack grid button: the level at `which` of the pack shown last.
    void ClickedPackLevel(int32_t which);
    void updatePackButtonsLevels(App::LevelPack withPack);
    void SetAllTabButtonsNotClicked();
    void UpdateAllPackButtonStatus();
    void SetupLevelSelect();
    LevelPackButtonScript* GetPackButton(App::LevelPack pack) const;
    void ChangeLevelsSortingLayer(const std::string& which);

    // ---- Options ----
    void ClickLanguage(int32_t which);
    void ResetProgress();
    void ShowAchievements();

    // The distance, in interface units, by which the screen is taller than the 600-unit
    // reference (camera orthographic size x 200 - 600); 0 without a camera.
    static float ExtraHeight();
    // A window's local offset (x right, y up) and a slide to it.
    static qv::Vec2 LocalPosition(const qv::GameObject& window);
    static void SetLocalPosition(qv::GameObject& window, qv::Vec2 position);
    static void SlideLocalY(qv::GameObject& window, float y, float duration, bool deactivateAtEnd);
    static void SlideLocalX(qv::GameObject& window, float x, float duration);

private:
    App* GetApp() const;
    const LevelList* MainLevels() const;
    static SaveControl* Store();
    static GameManager* Controller();
    int32_t CurrentLevel() const;
    bool CanHideOptions() const;
    // Whether the mouse went down this frame, or back was pressed, over no collider with `tag`.
    bool ClickedOutside(const std::string& tag) const;
    bool ClickStarted() const;
    void BindButtons();
    // The level select goes at once when a level has been chosen from it.
    void CloseForChosenLevel();
    bool HasSeveralPages() const;
    static void ShakeIfLockedUnder(qv::GameObject& buttonObject, qv::Vec2 pointer);
    static std::string WindowTweenId(const qv::GameObject& window);
    static bool IsLevelIn(const std::vector<LevelData*>& levels, int32_t levelNum);
    static int32_t ListEntry(const std::vector<int32_t>& list, int32_t levelNum);
    static void SetShown(const qv::Ref<qv::GameObject>& object, bool shown);
    static void SetImage(const qv::GameObject* object, const qv::Sprite* sprite);
    template <class T>
    static T* ElementComponent(const std::vector<qv::Ref<qv::GameObject>>& list, size_t index);
};
