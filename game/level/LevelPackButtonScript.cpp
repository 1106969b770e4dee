/*
 * Opens or closes a level pack's tab by comparing the strawberries in the save store with the
 * number the current build asks for, and switches the tab's look to match. Awake ties a click to
 * LevelSelectMenu, which shows the pack and marks the tab through SetClicked. ShowButton animates
 * the tab by feeding tween values to SetButtonScale.
 */
#include "game/level/LevelPackButtonScript.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/MenuLinks.h"
#include "game/progress/SaveControl.h"

void LevelPackButtonScript::Awake() {
    // bound_ keeps a repeated Awake from adding a second click handler.
    if (BtnSetWinterLevels && !bound_) {
        bound_ = true;
        qv::Ref<LevelPackButtonScript> self(this);
        BtnSetWinterLevels->onClick.Add([self] {
            if (self) self->ShowLevelPack();
        });
    }
}

App* LevelPackButtonScript::GetApp() const { return app ? app : App::Inst(); }

void LevelPackButtonScript::UpdateBtnStatus() {
    SaveControl* store = SaveControl::instance.get();
    App* a = GetApp();
    const int32_t have = store ? store->CountStrawberries() : 0;
    // Without an app or a build the price is INT32_MAX, which keeps the tab closed. With 12
    // collected, a price of 12 opens it and 13 does not.
    const int32_t need = a && a->currentBuild ? a->currentBuild->GetStrawToUnlockPack(static_cast<int32_t>(pack))
                                              : INT32_MAX;
    const bool open = have >= need;
    if (!open && winterButtonStrawberryText)
        winterButtonStrawberryText->SetText(std::to_string(have) + " / " + std::to_string(need));
    if (BtnSetWinterLevels) BtnSetWinterLevels->SetInteractable(open);
    if (BtnSetWinterLevels_unlockedSet) BtnSetWinterLevels_unlockedSet->SetActive(open);
    if (BtnSetWinterLevels_lockedSet) BtnSetWinterLevels_lockedSet->SetActive(!open);
}

void LevelPackButtonScript::SetButtonScale(float scale) {
    scale_ = scale;
    if (!BtnSetWinterLevels) return;
    auto* rect = BtnSetWinterLevels->gameObject().GetComponent<qv::RectTransform>();
    if (!rect) return;
    // The unscaled size is read once, before the first resize. Scaling the current size instead
    // would compound: 60 wide would go to 120 and then 240 on two calls with 2.
    if (!baseSizeKnown_) {
        baseSize_ = rect->sizeDelta;
        baseSizeKnown_ = true;
    }
    rect->sizeDelta = {baseSize_.x * scale, baseSize_.y * scale};
}

void LevelPackButtonScript::ShowButton() {
    qv::Ref<LevelPackButtonScript> self(this);
    auto get = [self] { return self ? self->buttonScale() : 1.0f; };
    auto set = [self](float v) {
        if (self) self->SetButtonScale(v);
    };
    auto sequence = qv::Tweens::NewSequence();
    // Brings a tab left at another scale back to 1, and is a plain 0.25 second wait if it is there
    // already. The tab then doubles in 0.1 seconds, the sound plays at the peak, and it shrinks
    // back in 0.3.
    sequence.Append(qv::Tweens::To(get, set, 1.0f, 0.25f));
    sequence.Append(qv::Tweens::To(get, set, 2.0f, 0.1f).SetEase(qv::Ease::OutCubic));
    sequence.AppendCallback([] { MenuLinks::PlayCover(); });
    sequence.Append(qv::Tweens::To(get, set, 1.0f, 0.3f).SetEase(qv::Ease::InCubic));
    sequence.SetTarget(this);
}

void LevelPackButtonScript::SetClicked(bool isClicked) {
    if (!BtnSetWinterLevels) return;
    if (auto* image = BtnSetWinterLevels->gameObject().GetComponent<qv::UiImage>())
        image->SetSprite(isClicked ? clickedLevelBtn : levelBtn);
}

void LevelPackButtonScript::ShowLevelPack() {
    if (LevelSelectMenu* menu = LevelSelectMenu::instance.get()) menu->ShowLevelPack(pack);
}
