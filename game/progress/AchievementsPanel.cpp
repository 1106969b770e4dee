/*
 * Fills the panel's rows by index from the game's achievement list and marks those whose id the
 * services report as unlocked. Nothing is kept between openings: each enable asks the services
 * again.
 */
#include "game/progress/AchievementsPanel.h"

#include <algorithm>
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/level/GameManager.h"
#include "game/platform/GameServices.h"
#include "game/progress/ServicesManager.h"

void AchievementsPanel::OnEnable() { Refresh(); }

void AchievementsPanel::Start() {
    if (GameManager::IS_MOBILE) gameObject().SetActive(false);
}

void AchievementsPanel::Refresh() {
    const std::vector<std::string> unlocked = GameServices::Current().UnlockedAchievements();
    const std::vector<std::string>& all = ServicesManager::AllAchievements();
    for (size_t i = 0; i < rows.size(); ++i) {
        qv::GameObject* row = rows[i].get();
        if (!row) continue;
        // With 3 achievements and 5 rows, rows 3 and 4 are hidden; achievements beyond the last
        // row are not shown.
        row->SetActive(i < all.size());
        if (i >= all.size()) continue;
        const bool got = std::find(unlocked.begin(), unlocked.end(), all[i]) != unlocked.end();
        if (auto* mark = row->GetComponentInChildren<qv::UiImage>(true)) mark->SetSprite(got ? unlockedMark : lockedMark);
        if (auto* name = row->GetComponentInChildren<qv::Text>(true)) name->SetText(all[i]);
    }
}
