/*
 * Mirrors the scene's colliders and rigid bodies in a rigid-body backend, steps it, reports
 * trigger entries and answers ray casts. The backend is made when the first Rigidbody registers;
 * until then colliders are only listed and the rigid-body step does nothing. Each step pushes
 * changed transforms into the backend, runs it, and writes the poses of awake dynamic bodies back;
 * a separate hook runs the trigger sweep. A solid collider is either a shape in its Rigidbody's
 * body or has a static body of its own, and registering, changing or removing components rebuilds
 * whichever applies. Ray casts read the collider lists and need no backend.
 */
#include "platform/physics/physics_world.h"

#include "platform/app/application.h"
#include "platform/physics/bullet_rigid_body_backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/safe_iteration.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Velmora::Platform {

namespace {

// The worlds alive, newest last: the static ray-cast calls use the newest.
std::vector<PhysicsWorld*>& LiveWorlds() {
    // Made on the first call, so it is ready however early the first world is created.
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

void CheckLayer(int layer, const char* what) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range(std::string(what) + " " + std::to_string(layer) + " is outside 0..31");
}

// Closes the gap, so the remaining items keep their order, which the step and the ray casts' ties
// follow. An item that is not in the list is simply passed over.
template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Application& app, BackendFactory backendFactory)
    : _app(app), _backendFactory(std::move(backendFactory)) {
    std::fill(std::begin(_collidesWith), std::end(_collidesWith), LayerMask::All);
    // Checked before the world is provided, listed or hooked in: the destructor does not run after
    // a throw here, so nothing may be left to undo.
    if (app.Find<PhysicsWorld>()) throw std::logic_error("This application already has a PhysicsWorld");
    app.Provide(this);
    LiveWorlds().push_back(this);
    _physicsHook = app.Stage(FrameStage::FixedPhysics).Add([this] { StepRigidBodies(_app.GetClock().FixedDeltaTime()); });
    _triggersHook = app.Stage(FrameStage::FixedTriggers).Add([this] { DetectTriggers(); });

    // Components that were enabled before the world existed join it now.
    std::vector<Collider*> colliders;
    app.Scenes().FindObjectsOfType(colliders);
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled() && !c->_world) Register(*c);
    // Bodies come after the colliders, so BuildBody finds each object's colliders already
    // registered and takes all their shapes in one build.
    std::vector<Rigidbody*> bodies;
    app.Scenes().FindObjectsOfType(bodies);
    for (Rigidbody* rb : bodies)
        if (rb->IsActiveAndEnabled() && !rb->_world) Register(*rb);
    std::vector<Collider2D*> flat;
    app.Scenes().FindObjectsOfType(flat);
    for (Collider2D* c : flat)
        if (c->IsActiveAndEnabled() && !c->_world) Register(*c);
}

PhysicsWorld::~PhysicsWorld() {
    _app.Stage(FrameStage::FixedPhysics).Remove(_physicsHook);
    _app.Stage(FrameStage::FixedTriggers).Remove(_triggersHook);
    for (Rigidbody* rb : _rigidbodies) {
        // The live velocities would go with the backend, so they are kept in the component, where
        // BuildBody of a later world starts from them.
        if (rb->_body >= 0) {
            rb->_velocity = _backend->LinearVelocity(rb->_body);
            rb->_angularVelocity = _backend->AngularVelocity(rb->_body);
        }
        rb->_world = nullptr;
        rb->_body = -1;
    }
    for (Collider* c : _colliders) {
        // Has to happen here: once _world is null, the collider's own OnDisable no longer reaches
        // Unregister, which would otherwise remove the watcher.
        c->GetTransform().RemoveWatcher(*c);
        c->_world = nullptr;
        c->_staticBody = -1;
    }
    for (Collider2D* c : _colliders2D) c->_world = nullptr;
    if (_app.Find<PhysicsWorld>() == this) _app.Provide<PhysicsWorld>(nullptr);
    std::erase(LiveWorlds(), this);
}

PhysicsWorld* PhysicsWorld::Of(const SceneSystem& scenes) { return scenes.App() ? scenes.App()->Find<PhysicsWorld>() : nullptr; }

// The list is in order of creation, so when the newest world goes, the one made before it becomes
// current again.
PhysicsWorld* PhysicsWorld::Current() { return LiveWorlds().empty() ? nullptr : LiveWorlds().back(); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a, "IgnoreLayerCollision: layer");
    CheckLayer(b, "IgnoreLayerCollision: layer");
    // Both rows are written so that the pair reads the same from either side: ignoring 2 and 5
    // clears bit 5 of row 2 and bit 2 of row 5.
    if (ignore) {
        _collidesWith[a] &= ~(1u << b);
        _collidesWith[b] &= ~(1u << a);
    } else {
        _collidesWith[a] |= 1u << b;
        _collidesWith[b] |= 1u << a;
    }
    // The backend gets the matrix at the start of the next step, so many changes in a row cost one
    // hand-over. The trigger pass reads _collidesWith directly.
    _matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a, "GetIgnoreLayerCollision: layer");
    CheckLayer(b, "GetIgnoreLayerCollision: layer");
    return !LayersCollide(a, b);
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    // Without a backend the value is only stored, and EnsureBackend passes it on later.
    if (_backend) _backend->SetGravity(gravity);
}

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
    c._world = this;
    c._id = _nextColliderId++;
    _colliders.push_back(&c);
    _sweep.Add(c, c._id);
    c.GetTransform().AddWatcher(c);
    // A collider that comes before the backend is only listed; EnsureBackend gives it its static
    // body, or BuildBody takes it in.
    if (!_backend) return;
    Rigidbody* rb = c.AttachedRigidbody();
    if (rb && rb->_world == this)
        BuildBody(*rb);
    else if (WantsStaticBody(c))
        BuildStaticBody(c);
}

void PhysicsWorld::Unregister(Collider& c) {
    c.GetTransform().RemoveWatcher(c);
    _sweep.Remove(c, c._id);
    EraseOne(_colliders, &c);
    if (c._staticBody >= 0) DestroyStaticBody(c);
    // Must be cleared before BuildBody, which takes in every solid collider of the object that
    // still has this world and would add the leaving shape again.
    c._world = nullptr;
    Rigidbody* rb = c.AttachedRigidbody();
    if (rb && rb->_world == this && rb->_body >= 0) BuildBody(*rb);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (!_backend) return;
    // The change may have been the trigger flag, so the old static body goes first and a new one
    // is built only if the collider still wants it.
    if (c._staticBody >= 0) DestroyStaticBody(c);
    Rigidbody* rb = c.AttachedRigidbody();
    if (rb && rb->_world == this)
        BuildBody(*rb);
    else if (WantsStaticBody(c))
        BuildStaticBody(c);
}

void PhysicsWorld::Register(Rigidbody& rb) {
    // Set before EnsureBackend, which would otherwise see this object's colliders as static and
    // build bodies for them that BuildBody then throws away.
    rb._world = this;
    _rigidbodies.push_back(&rb);
    EnsureBackend();
    BuildBody(rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    DestroyBody(rb);
    // Cleared before the loop below, since WantsStaticBody turns down a collider whose Rigidbody
    // still has a world.
    rb._world = nullptr;
    EraseOne(_rigidbodies, &rb);
    // Its colliders stay behind as static solids.
    std::vector<Collider*> colliders;
    rb.GetGameObject().GetComponents(colliders);
    for (Collider* c : colliders)
        if (c->_world == this && c->_staticBody < 0 && WantsStaticBody(*c)) BuildStaticBody(*c);
}

void PhysicsWorld::Register(Collider2D& c) {
    c._world = this;
    _colliders2D.push_back(&c);
}

void PhysicsWorld::Unregister(Collider2D& c) {
    EraseOne(_colliders2D, &c);
    c._world = nullptr;
}

// A collider stands alone when it is solid, registered and has no registered Rigidbody. A disabled
// Rigidbody has no world, so it counts as none.
bool PhysicsWorld::WantsStaticBody(const Collider& c) {
    if (c.IsTrigger() || !c.IsRegistered()) return false;
    const Rigidbody* rb = c.AttachedRigidbody();
    return !rb || rb->_world == nullptr;
}

IRigidBodyBackend& PhysicsWorld::EnsureBackend() {
    if (_backend) return *_backend;
    _backend = _backendFactory ? _backendFactory() : std::make_unique<BulletRigidBodyBackend>();
    if (!_backend) throw std::logic_error("PhysicsWorld: the rigid-body backend factory returned nothing");
    _backend->SetGravity(_gravity);
    _backend->SetLayerMatrix(_collidesWith);
    _matrixDirty = false;
    // Catches up on the solids that registered while there was no backend.
    for (Collider* c : _colliders)
        if (WantsStaticBody(*c)) BuildStaticBody(*c);
    return *_backend;
}

// Shapes are handed over only when a body is created, so any change of them means a new body. Its
// motion and sleep carry over from the live body, or from the component when there is none, where
// DestroyBody left them.
void PhysicsWorld::BuildBody(Rigidbody& rb) {
    IRigidBodyBackend& backend = EnsureBackend();
    Vector3 v = rb._velocity, w = rb._angularVelocity;
    bool sleeping = rb._sleeping;
    if (rb._body >= 0) {
        v = backend.LinearVelocity(rb._body);
        w = backend.AngularVelocity(rb._body);
        sleeping = backend.IsSleeping(rb._body);
        backend.DestroyBody(rb._body);
        rb._body = -1;
    }
    Transform& t = rb.GetTransform();
    const Vector3 scale = t.LossyScale();
    std::vector<ShapeDesc> shapes;
    std::vector<Collider*> colliders;
    rb.GetGameObject().GetComponents(colliders);
    for (Collider* c : colliders) {
        if (c->_world != this || c->IsTrigger()) continue;
        // The shape joins the Rigidbody's body now; a static body left in place would put the same
        // solid there twice.
        if (c->_staticBody >= 0) DestroyStaticBody(*c);
        shapes.push_back(c->Describe(scale));
    }
    const BodyType type = rb._isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    rb._body = backend.CreateBody(type, shapes, rb.Params(), t.Position(), t.Rotation(), rb.GetGameObject().Layer());
    if (type == BodyType::Dynamic) {
        backend.SetLinearVelocity(rb._body, v);
        backend.SetAngularVelocity(rb._body, w);
        if (sleeping) backend.Sleep(rb._body);
    }
    // Matches the pose just given to the body, so the next step does not take it for a move by
    // game code and teleport the body.
    rb._writtenPosition = t.Position();
    rb._writtenRotation = t.Rotation();
}

// Saves motion and sleep in the component before the body goes, so that registering again resumes
// from them. Does nothing when there is no body.
void PhysicsWorld::DestroyBody(Rigidbody& rb) {
    if (rb._body < 0 || !_backend) return;
    rb._velocity = _backend->LinearVelocity(rb._body);
    rb._angularVelocity = _backend->AngularVelocity(rb._body);
    rb._sleeping = _backend->IsSleeping(rb._body);
    _backend->DestroyBody(rb._body);
    rb._body = -1;
}

void PhysicsWorld::BuildStaticBody(Collider& c) {
    const Transform& t = c.GetTransform();
    c._bodyPosition = t.Position();
    c._bodyRotation = t.Rotation();
    c._bodyScale = t.LossyScale();
    c._bodyVersion = t.WorldVersion();
    c._bodyLayer = c.GetGameObject().Layer();
    ShapeDesc d = c.Describe(c._bodyScale);
    // The shape's centre moves into the body's position, so the body's origin is the shape's
    // centre. An unturned object at (10, 0, 0) with its shape centred at (0, 1, 0) gets a body at
    // (10, 1, 0).
    const Vector3 at = c._bodyPosition + c._bodyRotation * d.center;
    // Kept so that a later move can place the body without describing the shape again.
    c._bodyOffset = d.center;
    d.center = {0, 0, 0};
    c._staticBody = _backend->CreateBody(BodyType::Static, std::span<const ShapeDesc>(&d, 1), BodyParams{}, at,
                                         c._bodyRotation, c.GetGameObject().Layer());
    _staticBodies.push_back(&c);
}

void PhysicsWorld::DestroyStaticBody(Collider& c) {
    _backend->DestroyBody(c._staticBody);
    c._staticBody = -1;
    EraseOne(_staticBodies, &c);
}

// ---- the fixed step ----

void PhysicsWorld::StepRigidBodies(float dt) {
    if (!_backend) return;
    IRigidBodyBackend& backend = *_backend;
    if (_matrixDirty) {
        backend.SetLayerMatrix(_collidesWith);
        _matrixDirty = false;
    }
    for (Rigidbody* rb : _rigidbodies) {
        if (rb->_body < 0) continue;
        const Transform& t = rb->GetTransform();
        backend.SetLayer(rb->_body, rb->GetGameObject().Layer());
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        // Kinematic bodies follow their transform; a dynamic one moved by game code is teleported.
        if (rb->_isKinematic || p != rb->_writtenPosition || q != rb->_writtenRotation) backend.SetPose(rb->_body, p, q);
    }
    for (size_t i = 0; i < _staticBodies.size(); ++i) {
        Collider& c = *_staticBodies[i];
        const Transform& t = c.GetTransform();
        // Tested before the version check below, which would skip a collider that changed its
        // layer without moving.
        if (const int layer = c.GetGameObject().Layer(); layer != c._bodyLayer) {
            backend.SetLayer(c._staticBody, layer);
            c._bodyLayer = layer;
        }
        // An unmoved collider keeps the pose its mirror has.
        if (t.WorldVersion() == c._bodyVersion) continue;
        c._bodyVersion = t.WorldVersion();
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        const Vector3 s = t.LossyScale();
        // The scale is part of the shape, so a new scale needs a new body, while a move or turn
        // only needs a new pose. If the version rose but all three are the same, the backend is
        // not called.
        if (s != c._bodyScale) {
            // Rebuilt in place: the list keeps its order and size.
            backend.DestroyBody(c._staticBody);
            c._bodyScale = s;
            ShapeDesc d = c.Describe(s);
            const Vector3 at = p + q * d.center;
            c._bodyOffset = d.center;
            d.center = {0, 0, 0};
            c._staticBody = backend.CreateBody(BodyType::Static, std::span<const ShapeDesc>(&d, 1), BodyParams{}, at, q,
                                               c.GetGameObject().Layer());
        } else if (p != c._bodyPosition || q != c._bodyRotation) {
            backend.SetPose(c._staticBody, p + q * c._bodyOffset, q);
        }
        c._bodyPosition = p;
        c._bodyRotation = q;
    }
    backend.Step(dt);
    for (Rigidbody* rb : _rigidbodies) {
        if (rb->_body < 0 || rb->_isKinematic) continue;
        Transform& t = rb->GetTransform();
        // A sleeping body's transform is not written, so this pass gives no cause to recompute
        // what is kept by its WorldVersion.
        if (!backend.IsSleeping(rb->_body)) {
            Vector3 p;
            Quaternion q;
            backend.GetPose(rb->_body, p, q);
            t.SetPositionAndRotation(p, q);
        }
        // What the transform reads back, so only a move by game code counts as a change.
        rb->_writtenPosition = t.Position();
        rb->_writtenRotation = t.Rotation();
    }
}

void PhysicsWorld::DetectTriggers() {
    _sweep.Run(_collidesWith, _entered);
    if (_entered.empty()) return;
    _dispatch.clear();
    // Copied as Refs before the first handler runs: a collider that a handler destroys then reads
    // as null instead of leaving a dangling pointer.
    for (const auto& e : _entered) _dispatch.push_back({Ref<Collider>(e.a), Ref<Collider>(e.b)});
    for (size_t i = 0; i < _dispatch.size(); ++i) {
        const PendingPair& pair = _dispatch[i];
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        // An earlier handler may have disabled, re-layered or destroyed either side.
        if (!a || !b || a->_world != this || b->_world != this) continue;
        if (!LayersCollide(a->GetGameObject().Layer(), b->GetGameObject().Layer())) continue;
        // Asks with the present ids. A collider that an earlier handler disabled and enabled again
        // has a new id, so it is not taken for the one that made the contact.
        if (!_sweep.IsOverlapping(a->_id, b->_id)) continue;
        DeliverTriggerEnter(a->GetGameObject(), pair.a, pair.b);
        // Both sides are looked up again, because the handlers just called may have destroyed
        // either one.
        if (Collider* bb = pair.b.Get(); bb && pair.a.Get()) DeliverTriggerEnter(bb->GetGameObject(), pair.b, pair.a);
    }
    _dispatch.clear();
}

void PhysicsWorld::DeliverTriggerEnter(GameObject& receiver, const Ref<Collider>& self, const Ref<Collider>& other) {
    // A handler may add, remove or destroy components, either collider or the object:
    // every component still there gets the contact while both sides are.
    ForEachStillAlive(receiver.Components(), [&](Component& c) {
        if (self && other) c.OnTriggerEnter(*other.Get());
    });
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, bool hitTriggers) const {
    bool found = false;
    // Shrinks with every hit and is the reach of the next test: after hits at 8 and then 5, the
    // remaining shapes are only tried up to 5. When nothing is hit, the caller's hit is left
    // untouched.
    float best = maxDistance;
    for (Collider* c : _colliders) {
        if (!LayerMask::Contains(layerMask, c->GetGameObject().Layer())) continue;
        if (c->IsTrigger() && !hitTriggers) continue;
        float t;
        Vector3 n;
        // The shape comes from the transform as it is now, so a collider moved since the last step
        // is hit at its new place.
        if (!c->ComputeWorldShape().Raycast(ray.origin, ray.direction, best, t, n)) continue;
        // On a tie the collider earlier in the list stays the hit.
        if (found && t >= hit.distance) continue;
        found = true;
        best = t;
        hit.distance = t;
        hit.normal = n;
        hit.point = ray.GetPoint(t);
        hit.collider = c;
    }
    return found;
}

RaycastHit2D PhysicsWorld::Raycast2D(const Vector2& origin, const Vector2& direction, float distance, uint32_t layerMask) const {
    RaycastHit2D hit;
    const float len = glm::length(direction);
    // Too short a direction has no heading, so the result is an empty hit. Others are brought to
    // unit length, which makes the distance count in world units: direction (0, 3) with distance
    // 10 reaches 10, not 30.
    if (len < Math::Epsilon) return hit;
    const Vector2 dir = direction / len;
    float best = distance;
    for (Collider2D* c : _colliders2D) {
        if (!LayerMask::Contains(layerMask, c->GetGameObject().Layer())) continue;
        float t;
        Vector2 n;
        if (!c->Raycast(origin, dir, best, t, n)) continue;
        if (hit.collider && t >= hit.distance) continue;
        best = t;
        hit.collider = c;
        hit.distance = t;
        hit.normal = n;
        hit.point = origin + dir * t;
        // The share of the asked distance: a hit at 3 of 12 gives 0.25. An infinite or zero
        // distance gives 0, which also avoids dividing zero by zero.
        hit.fraction = std::isfinite(distance) && distance > 0 ? t / distance : 0;
    }
    return hit;
}

}  // namespace Velmora::Platform
