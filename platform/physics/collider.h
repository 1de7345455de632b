#pragma once
// Base of the 3D colliders. A collider is a solid attached to its object's transform:
// the physics world reads the transform's world pose every fixed step, so game code
// moves colliders just by moving objects. A trigger only reports overlaps; a solid
// collider also stops rigid bodies (a static body when its object has no Rigidbody).
// An enabled collider on an active object registers with its scene system's physics
// world (PhysicsWorld::Of); without a world it is inert. While registered it watches its
// transform, so the trigger pass hears of its moves and layer changes instead of asking.
#include "platform/physics/shape_desc.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/component.h"
#include "platform/scene/transform_watcher.h"

#include <cstdint>

namespace Velmora::Platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component, private TransformWatcher {
public:
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The Rigidbody on this collider's own object, or nullptr (then it is static).
    Rigidbody* AttachedRigidbody() const;
    // The solid at the transform's current world pose. Kept until the transform or the
    // collider's geometry changes, so the passes of a step share one computation.
    const WorldShape& ComputeWorldShape() const;
    // The solid in the frame of the transform's world pose, scaled by its lossy scale.
    virtual ShapeDesc Describe(const Vector3& lossyScale) const = 0;
    // True while the world tracks this collider (enabled on an active object, with a world).
    bool IsRegistered() const { return _world != nullptr; }

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Geometry or flags changed: the world rebuilds what it derived from them.
    void Changed();

    Vector3 _center{0, 0, 0};
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;

private:
    friend class PhysicsWorld;
    friend class TriggerSweep;

    // Its transform moved or its layer changed: the trigger pass reads it again.
    void WorldMayHaveChanged() override;
    void LayerChanged() override;

    PhysicsWorld* _world = nullptr;  // cleared by the world when it goes first
    uint32_t _id = 0;                // unique per registration; names trigger pairs
    uint32_t _sweepProxy = 0;        // its place in the trigger sweep's proxies, kept by the sweep
    bool _sweepQueued = false;       // the sweep reads it again at its next pass
    int32_t _staticBody = -1;        // its static rigid-body mirror, when it has one
    Vector3 _bodyPosition{0, 0, 0};  // the pose and scale that mirror was last given
    Quaternion _bodyRotation{1, 0, 0, 0};
    Vector3 _bodyScale{1, 1, 1};
    uint64_t _bodyVersion = UINT64_MAX;  // the transform's WorldVersion when that mirror was last posed
    int _bodyLayer = -1;                 // the layer it was last given
    Vector3 _bodyOffset{0, 0, 0};        // its shape's centre in the body frame, at _bodyScale
    mutable WorldShape _worldShape;
    mutable uint64_t _shapeVersion = UINT64_MAX;  // the transform's WorldVersion _worldShape was built at
    uint32_t _geometryVersion = 0;                // counts changes of geometry or flags (Changed)
    // What _worldShape was last built from in full: while the turn, the scale and the
    // geometry stay, a move only carries the shape along (a chain chip mostly just moves).
    mutable uint32_t _shapeGeometryVersion = UINT32_MAX;
    mutable Quaternion _shapeRotation{0, 0, 0, 0};
    mutable Vector3 _shapeScale{0, 0, 0};
    mutable Vector3 _shapeOffset{0, 0, 0};  // the shape's centre from the transform's position
    mutable Vector3 _shapeReach{0, 0, 0};   // box: its bounds' half size; capsule: centre to segment end
};

}  // namespace Velmora::Platform
