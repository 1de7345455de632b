#pragma once
// A 2D circle of `_radius` around `_offset`; the larger of the x-y scales scales it.
#include "platform/physics/collider_2d.h"

namespace Velmora::Platform {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, const Vector2& offset = {0, 0}) : _radius(radius) { _offset = offset; }

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    bool Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, float& distance,
                 Vector2& normal) const override;

private:
    float _radius = 0.5f;
};

}  // namespace Velmora::Platform
