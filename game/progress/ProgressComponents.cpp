/*
 * Registers four components under the names content files use, each with a function that fills its
 * fields from a reader.
 */
#include "game/progress/ProgressComponents.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "game/progress/AchievementsPanel.h"
#include "game/progress/MobileServicesInitializer.h"
#include "game/progress/SaveControl.h"
#include "game/progress/ServicesManager.h"

void ProgressComponents::Register(qv::ComponentRegistry& registry) {
    registry.Register<SaveControl>("SaveControl", [](SaveControl& c, qv::FieldReader& f) {
        // The version is reached through a getter and setter, so it is read into a local that
        // starts with the component's current value.
        std::string version = c.GetSaveVersion();
        f.Read("saveVersion", version);
        c.SetSaveVersion(std::move(version));
    });
    // No fields to read: loadingCanvas is found by its tag in Awake.
    registry.Register<MobileServicesInitializer>("MobileServicesInitializer",
                                                 [](MobileServicesInitializer&, qv::FieldReader&) {});
    registry.Register<ServicesManager>("ServicesManager", [](ServicesManager&, qv::FieldReader&) {});
    registry.Register<AchievementsPanel>("AchievementsPanel", [](AchievementsPanel& c, qv::FieldReader& f) {
        f.ReadObjectRef("rows", c.rows);
        f.ReadAsset("unlockedMark", c.unlockedMark);
        f.ReadAsset("lockedMark", c.lockedMark);
    });
}
