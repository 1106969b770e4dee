/*
 * Takes two opposite corners of the interface rectangle from canvas to screen to world space and
 * fits the box collider between them.
 */
#include "game/level/UiRectCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

qv::Vec2 UiRectCollider::ScreenToWorld(qv::Vec2 screenPoint) {
    if (qv::Camera* camera = qv::Camera::main()) {
        qv::Vec3 world = camera->ScreenToWorldPoint(screenPoint);
        return {world.x, world.y};
    }
    return screenPoint;
}

void UiRectCollider::Sync() {
    auto* box = gameObject().GetComponent<qv::BoxCollider2D>();
    auto* canvas = gameObject().GetComponentInParent<qv::Canvas>();
    if (!box || !canvas) return;
    qv::Rect screen = canvas->CanvasToScreen(qv::CanvasRectOf(gameObject()), qv::CurrentScreenSize());
    qv::Vec2 a = ScreenToWorld({screen.x, screen.y});
    qv::Vec2 b = ScreenToWorld({screen.x + screen.width, screen.y + screen.height});
    qv::Vec3 origin = transform().position();
    // The offset is relative to the object: corners at x 2 and 6 have their centre at 4, so an
    // object at x 3 gets an offset of 1.
    box->offset = {(a.x + b.x) * 0.5f - origin.x, (a.y + b.y) * 0.5f - origin.y};
    // Screen y runs down, so the second corner can have the smaller world y; the absolute value
    // keeps the size positive.
    box->size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void UiRectCollider::SyncAll() {
    for (UiRectCollider* c : qv::GameObject::FindObjectsOfType<UiRectCollider>()) c->Sync();
}
