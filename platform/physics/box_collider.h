#pragma once
// A box collider: `_size` in the object's local units, around `_center`.
#include "platform/physics/collider.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vector3& size, const Vector3& center = {0, 0, 0}, bool isTrigger = false);
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<BoxCollider>& f);

    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    ShapeDesc Describe(const Vector3& lossyScale) const override;

private:
    Vector3 _size{1, 1, 1};
};

}  // namespace Velmora::Platform
