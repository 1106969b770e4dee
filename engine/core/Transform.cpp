/*
 * Computes world values on demand by walking up the parent chain, which the owning GameObject
 * holds; nothing is cached, so the cost grows with depth and a changed parent shows at once. The
 * setters turn world values into the parent's space before storing them.
 */
#include "engine/core/Transform.h"

#include <string>

#include "engine/core/GameObject.h"

namespace qv {

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN; its original coordinate can't be
// recovered.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y == 0 ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
} // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& kids = owner_.children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner_.FindChild(path);
    return found ? &found->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (1,0,0), the point
    // (3,0,0) becomes (7,0,0).
    Vec3 p = localRotation_ * Vec3::Scale(localScale_, local) + localPosition_;
    Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* up = parent();
    Vec3 inParent = up ? up->InverseTransformPoint(world) : world;
    // Undoes those steps in reverse order: (7 - 1) / 2 = 3.
    return SafeDivide(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

Vec3 Transform::position() const {
    Transform* up = parent();
    return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    Transform* up = parent();
    localPosition_ = up ? up->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Transform* up = parent();
    return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
    Transform* up = parent();
    // The inverse goes on the left because rotation() multiplies parent by local.
    localRotation_ = up ? up->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    Transform* up = parent();
    return up ? Vec3::Scale(up->lossyScale(), localScale_) : localScale_;
}

} // namespace qv
