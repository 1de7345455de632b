#pragma once
// A sphere collider of `_radius` around `_center`; the largest axis of the object's
// scale scales the radius, so the sphere stays round.
#include "platform/physics/collider.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vector3& center = {0, 0, 0}, bool isTrigger = false);
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<SphereCollider>& f);

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ShapeDesc Describe(const Vector3& lossyScale) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Velmora::Platform
