#pragma once

#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace qv {

class GameObject;

// Local position, rotation and scale of an object; world values go through the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quaternion::Euler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The world scale, ignoring any skew that rotated parents may add.
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { localPosition_ += delta; }

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    Quaternion localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace qv
