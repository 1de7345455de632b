#pragma once
// A capsule collider: `_height` (caps included) along local axis `_direction`
// (0 x, 1 y, 2 z) with `_radius`; a height below twice the radius gives a sphere.
#include "platform/physics/collider.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = {0, 0, 0},
                    bool isTrigger = false);
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<CapsuleCollider>& f);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int direction);  // 0..2

    ShapeDesc Describe(const Vector3& lossyScale) const override;

private:
    // Its designer field goes through a setter; the reader checks it was given that member.
    friend class Fields<CapsuleCollider>;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace Velmora::Platform
