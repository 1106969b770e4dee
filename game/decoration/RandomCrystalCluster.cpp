/*
 * Varies a cluster once, at Start, by nudging the crystals already there, by replacing them with
 * new ones, or both. The nudge runs first, so with both flags set the nudged crystals are the ones
 * then destroyed. Either step leaves the collider on this object switched off; here it serves as a
 * shape to test points against.
 */
#include "game/decoration/RandomCrystalCluster.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace {

std::string PointText(qv::Vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

} // namespace

void RandomCrystalCluster::Start() {
    if (randomSpread) Spread();
    if (randomPositions) Scatter();
}

void RandomCrystalCluster::Spread() {
    if (auto* outline = gameObject().GetComponent<qv::Collider2D>()) outline->SetEnabled(false);
    for (qv::GameObject* child : gameObject().children()) {
        const qv::Vec3 along{qv::Random::Range(0.0f, spread), 0, 0};
        // Turning an offset along x about the y axis keeps it in the x-z plane: a quarter turn
        // puts it all into z, and the height stays the same.
        const qv::Quaternion turn = qv::Quaternion::AngleAxis(qv::Random::Range(-180.0f, 180.0f), {0, 1, 0});
        child->transform().SetPosition(child->transform().position() + turn * along);
    }
}

void RandomCrystalCluster::Scatter() {
    const std::vector<qv::GameObject*> old = gameObject().children();
    qv::Log::Info("welp " + std::to_string(old.size()));
    for (qv::GameObject* child : old) qv::Object::Destroy(child);
    const int target = qv::Random::Range(minCrystalCount, maxCrystalCount);
    auto* outline = gameObject().GetComponent<qv::Collider2D>();
    if (outline) outline->SetEnabled(true);
    int count = 0, tries = 0;
    const qv::Vec3 centre = transform().position();
    // Points come from a one-unit square around the centre and count only inside the outline, so a
    // small outline can use up the tries before the target is met; without an outline nothing is
    // added.
    while (tries < MAX_TRIES && count < target) {
        ++tries;
        const qv::Vec3 point{centre.x + qv::Random::Range(-0.5f, 0.5f), centre.y + qv::Random::Range(-0.5f, 0.5f), 0};
        if (!outline || !outline->OverlapPoint({point.x, point.y})) continue;
        qv::Log::Info("Point in collider " + PointText(point));
        if (prefab) {
            qv::GameObject* crystal = qv::Object::Instantiate(*prefab, &gameObject());
            crystal->transform().SetPosition(point);
        }
        ++count;
    }
    qv::Log::Info("Added " + std::to_string(count) + ", tries " + std::to_string(tries));
    if (outline) outline->SetEnabled(false);
}
