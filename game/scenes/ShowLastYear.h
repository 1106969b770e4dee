#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class YearSplashScript;

// The year on the loading screen: the level about to open, shown without fading. The level
// controller retires it when that level has been prepared.
class ShowLastYear : public qv::Component {
public:
    qv::Ref<YearSplashScript> yearSplashScript;

    // The year to show when the scene has no level settings: the level after the last one won,
    // or the first once the whole campaign is won.
    static std::string NextYear(int32_t lastWonLevel);

    void Start() override;
};
