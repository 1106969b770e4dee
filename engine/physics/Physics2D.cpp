/*
 * Answers point queries by testing colliders one after another. The tag query and the first-hit
 * query both start from the full list of the untagged OverlapPointAll, so they share its order and
 * its cost.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace qv {

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint) {
    std::vector<Collider2D*> hits;
    for (Collider2D* collider : GameObject::FindObjectsOfType<Collider2D>())
        if (collider->enabled() && collider->OverlapPoint(worldPoint)) hits.push_back(collider);
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint, std::string_view tag) {
    std::vector<Collider2D*> hits = OverlapPointAll(worldPoint);
    // Erasing keeps the order of the remaining hits.
    std::erase_if(hits, [&](Collider2D* c) { return !c->gameObject().CompareTag(tag); });
    return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) {
    std::vector<Collider2D*> hits = OverlapPointAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace qv
