#pragma once
// The physics of one running game: the layer collision matrix, trigger detection,
// rigid bodies and ray casts. One PhysicsWorld per Application; it hooks itself into
// the fixed step (FixedPhysics: rigid bodies; FixedTriggers: trigger events) and must
// be destroyed before its Application.
//
// Discovery: colliders and rigid bodies find their world through the application
// their scenes run under (PhysicsWorld::Of); components enabled before the world
// exists are picked up by its constructor. Physics/Physics2D's static calls use Current(),
// the most recently constructed world still alive.
//
// Trigger events: every component of both objects gets OnTriggerEnter(other) once
// when a pair (at least one a trigger, layers colliding, both enabled on active
// objects) starts to overlap; the collider registered first is told first. Handlers
// may disable colliders, change layers, deactivate or destroy objects: a collider
// disabled or an object destroyed (at once) inside a handler gets no further contact
// in that pass; a pair whose layers stop colliding is skipped. A deferred destroy
// leaves the object whole until the end of the frame, as elsewhere in the engine.
#include "platform/math/math.h"
#include "platform/physics/layer_mask.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/physics/rigid_body_backend.h"
#include "platform/physics/trigger_sweep.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Velmora::Platform {

class Application;
class Collider;
class Collider2D;
class GameObject;
class Rigidbody;
class SceneSystem;

class PhysicsWorld {
public:
    using BackendFactory = std::function<std::unique_ptr<IRigidBodyBackend>()>;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The backend is created when the first Rigidbody appears (Bullet unless given).
    explicit PhysicsWorld(Application& app, BackendFactory backendFactory = nullptr);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Of(const SceneSystem& scenes);
    static PhysicsWorld* Current();

    // Layer matrix: every pair collides until told otherwise. Symmetric.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return (_collidesWith[layerA & 31] >> (layerB & 31)) & 1u; }
    uint32_t CollisionMask(int layer) const { return _collidesWith[layer & 31]; }

    const Vector3& Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // The nearest collider the ray enters within maxDistance on the masked layers.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                 uint32_t layerMask = LayerMask::DefaultRaycastLayers, bool hitTriggers = true) const;
    // The same in the 2D world (x, y); a ray that starts inside a collider hits it at distance 0.
    RaycastHit2D Raycast2D(const Vector2& origin, const Vector2& direction, float distance = Infinity,
                           uint32_t layerMask = LayerMask::DefaultRaycastLayers) const;

    // The fixed-step passes the stages run; public for benchmarks and tools.
    void StepRigidBodies(float dt);
    void DetectTriggers();

    size_t ColliderCount() const { return _sweep.ColliderCount(); }
    size_t OverlappingPairCount() const { return _sweep.OverlappingPairCount(); }
    bool HasBackend() const { return _backend != nullptr; }
    IRigidBodyBackend* Backend() const { return _backend.get(); }

private:
    friend class Collider;
    friend class Collider2D;
    friend class Rigidbody;

    struct PendingPair {
        Ref<Collider> a, b;
    };

    void Register(Collider& c);
    void Unregister(Collider& c);
    void ColliderChanged(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);

    IRigidBodyBackend& EnsureBackend();
    void BuildBody(Rigidbody& rb);
    void DestroyBody(Rigidbody& rb);
    void BuildStaticBody(Collider& c);
    void DestroyStaticBody(Collider& c);
    // Whether a registered collider is mirrored as a static body (solid, no Rigidbody).
    static bool WantsStaticBody(const Collider& c);
    void DeliverTriggerEnter(GameObject& receiver, const Ref<Collider>& self, const Ref<Collider>& other);

    Application& _app;
    BackendFactory _backendFactory;
    std::unique_ptr<IRigidBodyBackend> _backend;
    uint32_t _collidesWith[32];
    Vector3 _gravity{0, -9.81f, 0};
    bool _matrixDirty = true;
    uint32_t _nextColliderId = 1;

    TriggerSweep _sweep;
    std::vector<Collider*> _colliders;       // registered, for ray casts
    std::vector<Collider*> _staticBodies;    // registered colliders mirrored as static bodies
    std::vector<Rigidbody*> _rigidbodies;    // registered
    std::vector<Collider2D*> _colliders2D;   // registered
    std::vector<TriggerSweep::Pair> _entered;
    std::vector<PendingPair> _dispatch;
    EventHandle _physicsHook = 0, _triggersHook = 0;
};

}  // namespace Velmora::Platform
