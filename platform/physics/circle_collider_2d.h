#pragma once
// A 2D circle of `_radius` around `_offset`; the larger of the x-y scales scales it.
#include "platform/physics/collider_2d.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, const Vector2& offset = {0, 0}) : _radius(radius) { _offset = offset; }
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<CircleCollider2D>& f);

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    bool Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, float& distance,
                 Vector2& normal) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Velmora::Platform
