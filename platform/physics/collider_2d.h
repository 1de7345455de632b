#pragma once
// Base of the 2D colliders: flat shapes in the x-y plane of their transform's world
// pose (its z rotation and x-y scale), found only by Physics2D ray casts.
#include "platform/math/math.h"
#include "platform/scene/component.h"

namespace Velmora::Platform {

class PhysicsWorld;

class Collider2D : public Component {
public:
    const Vector2& Offset() const { return _offset; }
    void SetOffset(const Vector2& offset) { _offset = offset; }
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The entry distance along a unit direction within maxDistance; a start inside hits at 0.
    virtual bool Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, float& distance,
                         Vector2& normal) const = 0;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;
    // The offset's world position and the world z rotation (radians) of the transform.
    Vector2 WorldCenter() const;
    float WorldAngle() const;
    Vector2 WorldScale() const;

    Vector2 _offset{0, 0};
    bool _isTrigger = false;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Velmora::Platform
