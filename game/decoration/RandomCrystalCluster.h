#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

// A cluster of small crystals that never looks the same twice: its crystals are nudged a little,
// or (with `randomPositions`) a fresh set is scattered inside the outline on the same object.
class RandomCrystalCluster : public qv::Component {
public:
    static constexpr int MAX_TRIES = 100;

    std::shared_ptr<const qv::ObjectTemplate> prefab;
    bool randomPositions = false;
    int minCrystalCount = 10;
    int maxCrystalCount = 14;
    bool randomSpread = true;
    float spread = 0.05f;

    void Start() override;

private:
    void Spread();
    void Scatter();
};
