/*
 * Each LateUpdate works out how many copies the camera's view needs, rebuilds the grid when that
 * count changes, and then copies the ground's current look onto every copy.
 */
#include "game/controls/GroundFill.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Copies needed on each side of a picture `size` wide to cover `view`, both centred.
int CopiesEachSide(float view, float size) {
    // For a view 25 wide and a picture 10 wide, (2.5 - 1) / 2 = 0.75 rounds up to 1 copy on each
    // side, so three pictures cover 30. A picture as wide as the view needs none, and a size of
    // zero is caught before the division.
    if (size <= 0 || view <= size) return 0;
    return static_cast<int>(std::ceil((view / size - 1) / 2));
}

} // namespace

void GroundFill::LateUpdate() {
    qv::SpriteRenderer* ground = gameObject().GetComponent<qv::SpriteRenderer>();
    qv::Camera* camera = qv::Camera::main();
    if (!ground || !ground->sprite() || !camera) return;
    const qv::Vec2 size = ground->sprite()->worldSize();
    const float viewH = 2 * camera->orthographicSize, viewW = viewH * camera->aspect;
    const int columns = CopiesEachSide(viewW, size.x), rows = CopiesEachSide(viewH, size.y);
    if (columns != columns_ || rows != rows_) {
        for (auto& copy : copies)
            if (copy) qv::Object::Destroy(copy.get());
        copies.clear();
        columns_ = columns;
        rows_ = rows;
        // One column and one row to each side give a 3 by 3 grid less its middle, which is the
        // ground itself: 8 copies.
        for (int y = -rows; y <= rows; ++y) {
            for (int x = -columns; x <= columns; ++x) {
                if (x == 0 && y == 0) continue;
                qv::GameObject* copy = qv::GameObject::Create("GroundCopy", &gameObject());
                copy->transform().SetLocalPosition({x * size.x, y * size.y, 0});
                auto* look = copy->AddComponent<qv::SpriteRenderer>();
                // In C++ -1 % 2 is -1, so comparing with 0 rather than 1 mirrors the odd copies on
                // both sides.
                look->flipX = (x % 2) != 0;
                look->flipY = (y % 2) != 0;
                copies.emplace_back(copy);
            }
        }
    }
    for (auto& copy : copies) {
        if (!copy) continue;
        auto* look = copy->GetComponent<qv::SpriteRenderer>();
        look->SetSprite(ground->sprite());
        look->SetColor(ground->color());
        look->sortingLayerName = ground->sortingLayerName;
        look->sortingOrder = ground->sortingOrder;
    }
}
