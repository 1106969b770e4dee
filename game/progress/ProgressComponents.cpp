#include "game/progress/ProgressComponents.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "game/progress/SaveControl.h"

void ProgressComponents::Register(qv::ComponentRegistry& registry) {
    registry.Register<SaveControl>("SaveControl", [](SaveControl& c, qv::FieldReader& f) {
        std::string version = c.GetSaveVersion();
        f.Read("saveVersion", version);
        c.SetSaveVersion(std::move(version));
    });
}
