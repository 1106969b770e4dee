/*
 * Turns the tower's power offsets into child arrow sprites set round the piece. A build destroys
 * the earlier arrows before it reads the pattern, so a repeat call replaces them, and without a
 * tower or a sprite none remain.
 */
#include "game/board/PatternMarks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/TowerScript.h"

void PatternMarks::Build() {
    for (auto& old : marks)
        if (old) qv::Object::Destroy(old.get());
    marks.clear();
    TowerScript* tower = gameObject().GetComponent<TowerScript>();
    if (!tower || !mark) return;
    for (const TowerScript::PowerOffset& offset : tower->powerOffsets) {
        // The pattern's y runs down the board: the cell reached is (x + ox, y - oy).
        const float dx = static_cast<float>(offset.x), dy = static_cast<float>(-offset.y);
        // Dividing by the larger component puts the marks on a square, not a circle: offset (2, 1)
        // gives dx 2, dy -1, so with reach 0.44 the arrow sits at (0.44, -0.22), turned about -27
        // degrees.
        const float length = std::max(std::abs(dx), std::abs(dy));
        if (length == 0) continue;
        qv::GameObject* arrow = qv::GameObject::Create("mark", &gameObject());
        arrow->transform().SetLocalPosition({dx / length * reach, dy / length * reach, 0});
        const float degrees = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
        arrow->transform().SetLocalEulerAngles({0, 0, degrees});
        auto* look = arrow->AddComponent<qv::SpriteRenderer>();
        look->SetSprite(mark);
        look->SetColor(color);
        look->sortingLayerName = sortingLayerName;
        look->sortingOrder = sortingOrder;
        marks.emplace_back(arrow);
    }
}
