/*
 * Runs rigid bodies on a Bullet world behind integer handles. A handle is an index into `_bodies`;
 * destroyed slots go to `_free` and are handed out again, while `_moving` lists the dynamic and
 * kinematic handles in ascending order. New poses of static bodies are parked in
 * `_pendingStatics`, and `Step` gives Bullet those a moving body might reach before it runs one
 * tick. Bullet calls back into that tick: `PreTick` applies drag, frozen axes and the spin limit
 * before the solver, `PostTick` measures energy afterwards and puts quiet islands to sleep.
 */
#include "platform/physics/bullet_rigid_body_backend.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The Quaternion constructor takes w first, whereas btQuaternion takes it last, so the components
// are named one by one.
Quaternion FromBt(const btQuaternion& q) { return Quaternion{q.w(), q.x(), q.y(), q.z()}; }

// Bodies whose layers the matrix separates never become a broadphase pair.
struct LayerFilter final : btOverlapFilterCallback {
    // Row = one layer, bit = the other: with bit 5 of `matrix[3]` clear, layers 3 and 5 pass
    // through each other. The lookup reads just the row of the first proxy, and Bullet picks which
    // one that is, so the table has to be symmetric.
    uint32_t matrix[32];
    LayerFilter() { std::fill(std::begin(matrix), std::end(matrix), 0xFFFFFFFFu); }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Installing a filter callback replaces Bullet's own group and mask test, so it is
        // repeated here. It is what keeps static and kinematic bodies from pairing among
        // themselves.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        // The user index carries the body's layer, written by `CreateBody` and `SetLayer`.
        const int la = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
        const int lb = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
        return (matrix[la & 31] >> (lb & 31)) & 1u;
    }
};

// Builds the shape about its own origin and ignores `d.center`; the caller places an offset shape
// inside a compound.
std::unique_ptr<btCollisionShape> MakePrimitive(const ShapeDesc& d) {
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
            // The default margin would eat a thin coin whole; keep it inside a fifth of the thinnest side.
            const float thinnest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
            // With a smallest half extent of 0.05 the margin is 0.01; from 0.2 upwards it stays at
            // 0.04. Bullet shrinks the inner box to match, so the outer size does not change.
            box->setMargin(std::min(0.04f, 0.2f * thinnest));
            return box;
        }
        case ShapeDesc::Kind::Sphere: return std::make_unique<btSphereShape>(d.radius);
        case ShapeDesc::Kind::Capsule: {
            // Bullet wants the distance between the cap centres, not the total height: height 2
            // and radius 0.5 give 1. A height below the diameter gives 0, which is a sphere.
            const float cyl = std::max(0.0f, d.height - 2.0f * d.radius);
            if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cyl);
            if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cyl);
            return std::make_unique<btCapsuleShape>(d.radius, cyl);
        }
    }
    throw std::logic_error("Unknown collider shape");
}

// Half the thickness at the narrowest place; `CreateBody` derives the continuous collision limits
// from it.
float Thinnest(const ShapeDesc& d) {
    if (d.kind == ShapeDesc::Kind::Box) return std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
    return d.radius;
}

}  // namespace

// The member order matters: the world keeps pointers to the configuration, dispatcher, broadphase
// and solver, so it is built after them and destroyed before them.
struct BulletRigidBodyBackend::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;

    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        // Smaller pools than Bullet's defaults, to save memory up front. Bullet allocates from the
        // heap once a pool is used up, so 256 is no limit on contacts.
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    Impl() : config(SmallPools()) {}
};

// Owns everything Bullet points at for one body. `body` is declared last of the Bullet objects and
// so is destroyed first, ahead of the shapes it refers to.
struct BulletRigidBodyBackend::Body {
    BodyType type = BodyType::Static;
    BodyParams params;
    // Owns the primitives; a compound merely holds raw pointers to them.
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btCollisionShape> shape;  // the compound, or null when parts[0] is used directly
    std::unique_ptr<btRigidBody> body;
    // Seconds in a row with the energy under `SleepEnergy`; `PostTick` adds to it, and waking or
    // falling asleep sets it back to 0.
    float quietTime = 0;
    // Where its pose waits in _pendingStatics until a moving body comes near (see
    // PlacePendingStatics); -1 when Bullet has its pose.
    int pendingSlot = -1;
    float boundingRadius = 0;  // of the shape around the body's origin
};

namespace {
// Added to every moving body's reach: covers Bullet's own margins and contact thresholds
// many times over.
constexpr float StaticPlacementSlack = 1.0f;
}  // namespace

BulletRigidBodyBackend::BulletRigidBodyBackend() : _impl(std::make_unique<Impl>()) {
    btDiscreteDynamicsWorld& w = _impl->world;
    w.setGravity(ToBt(_gravity));
    w.getPairCache()->setOverlapFilterCallback(&_impl->filter);
    // Only awake bodies get their bounds refreshed each step: a static or sleeping body
    // keeps the bounds it had, and SetPose refreshes them when it is moved.
    w.setForceUpdateAllAabbs(false);
    // The last argument selects the callback before the tick (true) or after it (false). The world
    // has a single user pointer that both registrations write, so both must pass `this`.
    w.setInternalTickCallback(
        [](btDynamicsWorld* world, btScalar dt) {
            static_cast<BulletRigidBodyBackend*>(world->getWorldUserInfo())->PreTick(static_cast<float>(dt));
        },
        this, true);
    w.setInternalTickCallback(
        [](btDynamicsWorld* world, btScalar dt) {
            static_cast<BulletRigidBodyBackend*>(world->getWorldUserInfo())->PostTick(static_cast<float>(dt));
        },
        this, false);
}

// Bodies leave the world while it still exists; freeing one that is still registered would leave
// the world with a dangling pointer.
BulletRigidBodyBackend::~BulletRigidBodyBackend() {
    for (auto& b : _bodies)
        if (b) _impl->world.removeRigidBody(b->body.get());
}

// Turns a handle into its body and throws for a negative, out-of-range or freed one. Slots are
// reused, so callers must forget a handle once they have destroyed it: the same number may later
// name another body.
BulletRigidBodyBackend::Body& BulletRigidBodyBackend::Get(BodyHandle body) const {
    if (body < 0 || static_cast<size_t>(body) >= _bodies.size() || !_bodies[static_cast<size_t>(body)])
        throw std::out_of_range("Rigid body handle " + std::to_string(body) + " is not a live body");
    return *_bodies[static_cast<size_t>(body)];
}

BodyHandle BulletRigidBodyBackend::CreateBody(BodyType type, std::span<const ShapeDesc> shapes, const BodyParams& params,
                                              const Vector3& position, const Quaternion& rotation, int layer) {
    auto b = std::make_unique<Body>();
    b->type = type;
    b->params = params;
    btCollisionShape* shape = nullptr;
    bool solid = !shapes.empty();
    // Without colliders the body still needs a shape for its inertia, so it gets a sphere of
    // radius 0.5, whose contact response is switched off below.
    if (!solid) {
        b->parts.push_back(std::make_unique<btSphereShape>(0.5f));
        shape = b->parts[0].get();
    } else if (shapes.size() == 1 && glm::length(shapes[0].center) < 1e-7f) {
        b->parts.push_back(MakePrimitive(shapes[0]));
        shape = b->parts[0].get();
    } else {
        // A Bullet primitive sits at the body's origin, so several shapes, or a single one off
        // centre, need a compound that holds their offsets.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shapes.size()));
        for (const ShapeDesc& d : shapes) {
            b->parts.push_back(MakePrimitive(d));
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(d.center));
            compound->addChildShape(local, b->parts.back().get());
        }
        shape = compound.get();
        b->shape = std::move(compound);
    }

    btScalar mass = 0;
    btVector3 inertia(0, 0, 0);
    if (type == BodyType::Dynamic) {
        // Bullet treats mass 0 as immovable, so a dynamic body gets at least 1e-4. The other types
        // keep the mass of 0 set above.
        mass = std::max(params.mass, 1e-4f);
        // A compound's own estimate is its bounding box; one offset part is better served by its own.
        (shapes.size() == 1 ? b->parts[0].get() : shape)->calculateLocalInertia(mass, inertia);
    }
    // No motion state is passed: poses are written to and read from the body's world transform
    // directly.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    if (solid) {
        // A body has one friction and one bounciness in Bullet, so the first shape decides for all
        // of them.
        info.m_friction = shapes[0].friction;
        info.m_restitution = shapes[0].bounciness;
    }
    info.m_linearDamping = 0;   // our drag is applied in PreTick
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = 0;  // our sleep is by energy, in PostTick
    info.m_angularSleepingThreshold = 0;
    b->body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *b->body;
    btTransform pose(ToBt(rotation), ToBt(position));
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.setUserIndex(layer & 31);
    // Without this flag `addRigidBody` would overwrite the body's gravity with the world's, and
    // `useGravity` = false would have no effect.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (!solid) rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (type == BodyType::Kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body has to stay active: Bullet derives its velocity and refreshes its
        // bounds just for active bodies, and `SetPose` relies on both.
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else if (type == BodyType::Static) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    } else if (solid) {
        float thinnest = Thinnest(shapes[0]);
        for (const ShapeDesc& d : shapes) thinnest = std::min(thinnest, Thinnest(d));
        // A body that moves further than its narrowest half thickness in one tick is swept with a
        // sphere, so it cannot jump through a wall. Half extents of 0.5, 0.05 and 0.5 give a
        // threshold of 0.05 and a sphere of radius 0.045.
        rb.setCcdMotionThreshold(thinnest);
        rb.setCcdSweptSphereRadius(thinnest * 0.9f);
    }

    BodyHandle handle;
    if (!_free.empty()) {
        handle = _free.back();
        _free.pop_back();
        _bodies[static_cast<size_t>(handle)] = std::move(b);
    } else {
        handle = static_cast<BodyHandle>(_bodies.size());
        _bodies.push_back(std::move(b));
    }
    Body& body = *_bodies[static_cast<size_t>(handle)];
    // Inserted in order because a reused slot can have a lower number than handles already listed;
    // the tick loops thus visit bodies by handle, whatever the order of creation.
    if (body.type != BodyType::Static) _moving.insert(std::lower_bound(_moving.begin(), _moving.end(), handle), handle);
    {
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        // A sphere about the body's origin, not the shape's centre, so that it holds under any
        // rotation: a centre 3 away with radius 1 gives 4.
        body.boundingRadius = static_cast<float>(centre.length() + radius);
    }
    ApplyParams(body);
    // Comes after the flags are set, because Bullet chooses the collision group and mask from them
    // when the body is added.
    _impl->world.addRigidBody(body.body.get());
    return handle;
}

void BulletRigidBodyBackend::DestroyBody(BodyHandle handle) {
    Body& b = Get(handle);
    _impl->world.removeRigidBody(b.body.get());
    if (b.pendingSlot >= 0) {
        // Erasing shifts the later entries down, so their bodies must learn their new slots:
        // removing slot 1 of four turns slots 2 and 3 into 1 and 2.
        _pendingStatics.erase(_pendingStatics.begin() + b.pendingSlot);
        for (size_t i = static_cast<size_t>(b.pendingSlot); i < _pendingStatics.size(); ++i)
            _bodies[static_cast<size_t>(_pendingStatics[i].handle)]->pendingSlot = static_cast<int>(i);
    }
    if (b.type != BodyType::Static) std::erase(_moving, handle);
    _bodies[static_cast<size_t>(handle)].reset();
    _free.push_back(handle);
}

// Carries the stored parameters over to Bullet. Drag and the spin limit are not set here, as
// `PreTick` reads them from `params` on each tick.
void BulletRigidBodyBackend::ApplyParams(Body& b) {
    btRigidBody& rb = *b.body;
    if (b.type != BodyType::Dynamic) return;
    const BodyParams& p = b.params;
    rb.setGravity(p.useGravity ? ToBt(_gravity) : btVector3(0, 0, 0));
    btVector3 lin(1, 1, 1), ang(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
        // Bits 0, 1 and 2 stand for x, y and z: a mask of 5 zeroes the x and z factors and leaves
        // y free.
        if (p.freezePosition & (1u << i)) lin[i] = 0;
        if (p.freezeRotation & (1u << i)) ang[i] = 0;
    }
    rb.setLinearFactor(lin);
    rb.setAngularFactor(ang);
    const btScalar mass = std::max(p.mass, 1e-4f);
    // Inertia is worked out again just when the mass has really changed. The tolerance is
    // relative, because a mass read back through its inverse can differ by rounding.
    if (rb.getInvMass() > 0 && std::fabs(1.0f / rb.getInvMass() - mass) > 1e-6f * mass) {
        btVector3 inertia;
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
    }
}

void BulletRigidBodyBackend::SetParams(BodyHandle handle, const BodyParams& params) {
    Body& b = Get(handle);
    // Compared before the old parameters are overwritten. A sleeping body is not integrated, so it
    // would hang in the air if gravity came on without waking it.
    const bool gravityTurnedOn = params.useGravity && !b.params.useGravity;
    b.params = params;
    ApplyParams(b);
    if (gravityTurnedOn) WakeUp(handle);
}

void BulletRigidBodyBackend::SetLayer(BodyHandle handle, int layer) {
    Body& b = Get(handle);
    if (b.body->getUserIndex() == (layer & 31)) return;
    b.body->setUserIndex(layer & 31);
    // Pairs made under the old layer are dropped and filtered again.
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
        _impl->world.getPairCache()->cleanProxyFromPairs(proxy, &_impl->dispatcher);
}

// Teleports static and dynamic bodies, while a kinematic one is taken to have moved there during
// the step. Static poses are parked until `PlacePendingStatics` needs them.
void BulletRigidBodyBackend::SetPose(BodyHandle handle, const Vector3& position, const Quaternion& rotation) {
    Body& b = Get(handle);
    btRigidBody& rb = *b.body;
    if (b.type == BodyType::Static) {
        // Kept as given: most such moves are overtaken by the next before Bullet needs them.
        if (b.pendingSlot < 0) {
            b.pendingSlot = static_cast<int>(_pendingStatics.size());
            // Also records where Bullet still has the body. Later calls replace just the target,
            // so this old place stays valid until the pose is handed over.
            _pendingStatics.push_back({handle, b.boundingRadius, FromBt(rb.getWorldTransform().getOrigin()), position, rotation});
        } else {
            PendingStatic& p = _pendingStatics[static_cast<size_t>(b.pendingSlot)];
            p.position = position;
            p.rotation = rotation;
        }
        return;
    }
    const btTransform pose(ToBt(rotation), ToBt(position));
    rb.setWorldTransform(pose);
    if (b.type == BodyType::Kinematic) return;  // the step derives its velocity from the move
    rb.setInterpolationWorldTransform(pose);
    // The world refreshes bounds of active bodies only during a step, so a moved body's bounds are
    // updated here at once.
    _impl->world.updateSingleAabb(&rb);
    if (b.type == BodyType::Dynamic) WakeUp(handle);
}

void BulletRigidBodyBackend::GetPose(BodyHandle handle, Vector3& position, Quaternion& rotation) const {
    const Body& b = Get(handle);
    if (b.pendingSlot >= 0) {
        // Read back as Bullet will hold it once placed.
        const PendingStatic& p = _pendingStatics[static_cast<size_t>(b.pendingSlot)];
        // Passing through a btTransform repeats the rounding from quaternion to matrix and back,
        // so the result does not shift when the pose is placed.
        const btTransform t(ToBt(p.rotation), ToBt(p.position));
        position = FromBt(t.getOrigin());
        rotation = glm::normalize(FromBt(t.getRotation()));
        return;
    }
    const btTransform& t = b.body->getWorldTransform();
    position = FromBt(t.getOrigin());
    rotation = glm::normalize(FromBt(t.getRotation()));
}

Vector3 BulletRigidBodyBackend::LinearVelocity(BodyHandle h) const { return FromBt(Get(h).body->getLinearVelocity()); }

void BulletRigidBodyBackend::SetLinearVelocity(BodyHandle h, const Vector3& v) {
    Get(h).body->setLinearVelocity(ToBt(v));
    // Setting a zero velocity leaves a sleeping body asleep.
    if (glm::dot(v, v) > 0) WakeUp(h);
}

Vector3 BulletRigidBodyBackend::AngularVelocity(BodyHandle h) const { return FromBt(Get(h).body->getAngularVelocity()); }

void BulletRigidBodyBackend::SetAngularVelocity(BodyHandle h, const Vector3& w) {
    Get(h).body->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0) WakeUp(h);
}

// A force accumulates and acts over the next step, whereas `AddImpulse` changes the velocity at
// once. Both wake the body, since a sleeping one would not be moved.
void BulletRigidBodyBackend::AddForce(BodyHandle h, const Vector3& f) {
    Get(h).body->applyCentralForce(ToBt(f));
    WakeUp(h);
}

void BulletRigidBodyBackend::AddImpulse(BodyHandle h, const Vector3& j) {
    Get(h).body->applyCentralImpulse(ToBt(j));
    WakeUp(h);
}

void BulletRigidBodyBackend::AddTorque(BodyHandle h, const Vector3& t) {
    Get(h).body->applyTorque(ToBt(t));
    WakeUp(h);
}

void BulletRigidBodyBackend::AddTorqueImpulse(BodyHandle h, const Vector3& j) {
    Get(h).body->applyTorqueImpulse(ToBt(j));
    WakeUp(h);
}

Vector3 BulletRigidBodyBackend::InertiaTimes(BodyHandle h, const Vector3& a) const {
    const btRigidBody& rb = *Get(h).body;
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    btVector3 local = basis.transpose() * ToBt(a);
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return FromBt(basis * local);
}

bool BulletRigidBodyBackend::IsSleeping(BodyHandle h) const {
    const Body& b = Get(h);
    return b.type == BodyType::Dynamic && b.body->getActivationState() == ISLAND_SLEEPING;
}

void BulletRigidBodyBackend::WakeUp(BodyHandle h) {
    Body& b = Get(h);
    if (b.type != BodyType::Dynamic) return;
    // The body has to be quiet for the whole `SleepDelay` again before it may sleep.
    b.quietTime = 0;
    b.body->activate(true);
}

void BulletRigidBodyBackend::Sleep(BodyHandle h) {
    Body& b = Get(h);
    if (b.type != BodyType::Dynamic) return;
    // Velocities and forces are cleared so that the body does not resume an old motion when it
    // wakes.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.body->setActivationState(ISLAND_SLEEPING);
}

void BulletRigidBodyBackend::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // Bodies opt out of the world's gravity, so the new value has to be given to each live one
    // through `ApplyParams`.
    for (auto& b : _bodies)
        if (b) ApplyParams(*b);
}

// The caller must supply 32 rows, one per layer.
void BulletRigidBodyBackend::SetLayerMatrix(const uint32_t* collidesWith) {
    std::copy(collidesWith, collidesWith + 32, _impl->filter.matrix);
}

void BulletRigidBodyBackend::Step(float dt) {
    PlacePendingStatics(dt);
    // Zero substeps makes Bullet run one tick of exactly `dt` instead of dividing it into fixed
    // steps, so the tick callbacks see the same `dt` as the placement above.
    _impl->world.stepSimulation(dt, 0);
}

void BulletRigidBodyBackend::PlacePendingStatics(float dt) {
    if (_pendingStatics.empty()) return;
    // Each moving body's reach over this step: its bounds where it was and where it is,
    // grown by twice what its speed covers in the step.
    _reaches.clear();
    for (const BodyHandle h : _moving) {
        const Body* bp = _bodies[static_cast<size_t>(h)].get();
        const btRigidBody& rb = *bp->body;
        const btCollisionShape& shape = *rb.getCollisionShape();
        btVector3 lo, hi, lo2, hi2;
        shape.getAabb(rb.getWorldTransform(), lo, hi);
        shape.getAabb(rb.getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2);
        hi.setMax(hi2);
        // At speed 10, spin 5, radius 0.5 and a step of 0.02 the box grows by 0.4 + 0.1 + 1 = 1.5
        // on every side.
        const btScalar grow = 2.0f * rb.getLinearVelocity().length() * dt +
                              2.0f * rb.getAngularVelocity().length() * dt * bp->boundingRadius + StaticPlacementSlack;
        Reach r;
        for (int i = 0; i < 3; ++i) {
            r.lo[i] = lo[i] - grow;
            r.hi[i] = hi[i] + grow;
        }
        _reaches.push_back(r);
    }
    // Without branches: whether a point is inside a reach or on which side is no guess for
    // the processor. The same distances as the three-way test, also for a NaN (zero).
    const auto near = [this](const Vector3& c, float radius) {
        const float r2 = radius * radius;
        for (const Reach& r : _reaches) {
            float d2 = 0;
            for (int i = 0; i < 3; ++i) {
                // Distance to the box along one axis: for a reach from 0 to 2, a coordinate of 3.5
                // gives 1.5 and one of 1 gives 0. The squares add up to the squared distance,
                // which is compared with the squared radius.
                const float d = std::max(0.0f, std::max(r.lo[i] - c[i], c[i] - r.hi[i]));
                d2 += d * d;
            }
            if (d2 <= r2) return true;
        }
        return false;
    };
    size_t kept = 0;
    for (size_t i = 0; i < _pendingStatics.size(); ++i) {
        const PendingStatic& p = _pendingStatics[i];
        // Both places count: a body near the new one must hit it, and a body near the old one must
        // stop touching what has gone.
        if (!near(p.position, p.radius) && !near(p.at, p.radius)) {
            if (kept != i) {
                _bodies[static_cast<size_t>(p.handle)]->pendingSlot = static_cast<int>(kept);
                // Entries that keep waiting are packed to the front in the same pass. `kept` is
                // below `i` here, so no unread entry is overwritten.
                _pendingStatics[kept] = p;
            }
            ++kept;
            continue;
        }
        Body& b = *_bodies[static_cast<size_t>(p.handle)];
        // From here on `GetPose` reads from Bullet again.
        b.pendingSlot = -1;
        btRigidBody& rb = *b.body;
        const btTransform pose(ToBt(p.rotation), ToBt(p.position));
        rb.setWorldTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        _impl->world.updateSingleAabb(&rb);
    }
    _pendingStatics.resize(kept);
}

void BulletRigidBodyBackend::PreTick(float dt) {
    for (const BodyHandle h : _moving) {
        Body* bp = _bodies[static_cast<size_t>(h)].get();
        if (bp->type != BodyType::Dynamic || !bp->body->isActive()) continue;
        btRigidBody& rb = *bp->body;
        const BodyParams& p = bp->params;
        // Frozen axes hold even against velocities set directly, which Bullet's factors do not filter.
        btVector3 v = rb.getLinearVelocity() * rb.getLinearFactor() * (1.0f / (1.0f + p.drag * dt));
        // Dividing by 1 + drag * dt slows a body without reversing it, however large the drag: 5
        // with a step of 0.02 leaves 1 / 1.1, about 0.91 of the speed.
        btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor() * (1.0f / (1.0f + p.angularDrag * dt));
        const btScalar speed = w.length();
        // Shortens the spin to the limit and keeps its axis: 14 with a limit of 7 is halved.
        if (speed > p.maxAngularVelocity && speed > 0) w *= p.maxAngularVelocity / speed;
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
}

void BulletRigidBodyBackend::PostTick(float dt) {
    for (const BodyHandle h : _moving) {
        Body* bp = _bodies[static_cast<size_t>(h)].get();
        if (bp->type != BodyType::Dynamic) continue;
        btRigidBody& rb = *bp->body;
        if (!rb.isActive()) {
            bp->quietTime = 0;
            continue;
        }
        // Kinetic energy per unit mass: ½v² + ½ωᵀIω / m, the rotation in the body's principal frame.
        const btVector3 v = rb.getLinearVelocity();
        const btVector3 wl = rb.getWorldTransform().getBasis().transpose() * rb.getAngularVelocity();
        const btVector3 inv = rb.getInvInertiaDiagLocal();
        btScalar rot = 0;
        for (int i = 0; i < 3; ++i)
            if (inv[i] > 0) rot += wl[i] * wl[i] / inv[i];
        // For example, speed 0.1 gives 0.005; a spin of 0.2 about an axis with inverse inertia 2
        // adds 0.5 * 0.02 = 0.01 at mass 1, together 0.015.
        const btScalar energy = 0.5f * v.length2() + 0.5f * rot * rb.getInvMass();
        // A single tick at or above the threshold starts the count over.
        bp->quietTime = energy < SleepEnergy ? bp->quietTime + dt : 0.0f;
    }
    // Bodies touching each other sleep together or not at all: one asleep next to one
    // awake would be woken again by the contact, and neither would ever rest.
    auto ready = [](const Body& b) { return b.quietTime >= SleepDelay - 1e-6f; };
    for (size_t i = 0; i < _moving.size(); ++i) {
        Body* b = _bodies[static_cast<size_t>(_moving[i])].get();
        if (b->type != BodyType::Dynamic || !b->body->isActive() || !ready(*b)) continue;
        // Bullet gives bodies linked by contacts the same island tag. A body with a negative tag
        // belongs to no island and is judged alone.
        const int island = b->body->getIslandTag();
        bool all = true;
        if (island >= 0)
            for (const BodyHandle h : _moving) {
                const Body* o = _bodies[static_cast<size_t>(h)].get();
                if (o != b && o->type == BodyType::Dynamic && o->body->isActive() && o->body->getIslandTag() == island &&
                    !ready(*o)) {
                    all = false;
                    break;
                }
            }
        if (!all) continue;
        // Starting at `i` is enough: had an earlier active body shared this island, its own turn
        // would have put the whole island to sleep already.
        for (size_t j = i; j < _moving.size(); ++j) {
            Body* o = _bodies[static_cast<size_t>(_moving[j])].get();
            if (o->type == BodyType::Dynamic && o->body->isActive() &&
                (j == i || (island >= 0 && o->body->getIslandTag() == island))) {
                Sleep(_moving[j]);
                o->quietTime = 0;
            }
        }
    }
}

}  // namespace Velmora::Platform
