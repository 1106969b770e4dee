/*
 * Ties the content name "OptionsWindow" to its component and fills the object references by field
 * name; the quoted names must match the content files, so change both together.
 */
#include "game/i18n/I18nComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/i18n/OptionsWindow.h"

void I18nComponents::Register(qv::ComponentRegistry& registry) {
    registry.Register<OptionsWindow>("OptionsWindow", [](OptionsWindow& c, qv::FieldReader& f) {
        f.ReadObjectRef("TitleText", c.TitleText);
        f.ReadObjectRef("ResetButton", c.ResetButton);
        f.ReadObjectRef("TavroText", c.TavroText);
        f.ReadObjectRef("MeslinText", c.MeslinText);
        f.ReadObjectRef("OrdekText", c.OrdekText);
        f.ReadObjectRef("VundiText", c.VundiText);
        f.ReadObjectRef("AchievementsButton", c.AchievementsButton);
    });
}
