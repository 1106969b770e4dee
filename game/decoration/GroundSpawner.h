#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "game/decoration/FloatRange.h"

// Now and then a small particle rises from the ground: every `spawnFrequency` seconds (drawn
// anew each time) one appears with chance `particleSpawnChance`, somewhere on the board's rows.
class GroundSpawner : public qv::Component {
public:
    std::vector<std::shared_ptr<const qv::ObjectTemplate>> tiles;
    std::vector<std::shared_ptr<const qv::ObjectTemplate>> decals;
    int decalCount = 50;
    std::shared_ptr<const qv::ObjectTemplate> particle;
    float particleSpawnChance = 0.4f;
    float multiplierDark = 0;
    float scaleVanishingPoint = 0;
    FloatRange spawnFrequency{1, 2};

    void SpawnGround() {}
    void SpawnParticleMaybe();

    void Start() override;
};
