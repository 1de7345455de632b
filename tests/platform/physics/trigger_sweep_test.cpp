// The trigger sweep against the plain definition of a trigger enter, checked pair by
// pair: on random scenes where most colliders stand still (so the sweep carries their
// contacts over) while others creep, turn, grow, switch layer or trigger flag, go off
// and on, are destroyed or made, move to another parent, share an object with a second
// collider, and the layer matrix changes (the sweep reads again only the colliders that
// said they changed), every pass's enter events must be exactly those of testing every
// pair afresh, in the same order.
#include "platform/app/application.h"
#include "platform/app/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Velmora::Platform;

namespace {

constexpr int Layers = 5;  // few, so the matrix changes matter

// Every enter event as (receiver, other), by the objects' numbers.
using Enter = std::pair<int, int>;

class EnterLog final : public Component {
public:
    EnterLog(std::vector<Enter>& log, int number) : _log(log), _number(number) {}
    void OnTriggerEnter(Collider& other) override;
    int Number() const { return _number; }

private:
    std::vector<Enter>& _log;
    int _number;
};

void EnterLog::OnTriggerEnter(Collider& other) {
    const EnterLog* theirs = other.GetComponent<EnterLog>();
    _log.push_back({_number, theirs ? theirs->Number() : -1});
}

class RandomScene {
public:
    explicit RandomScene(uint64_t seed) : _random(seed) {
        for (int i = 0; i < 8; ++i) {
            GameObject& holder = GameObject::Create(_app.Scenes().ActiveScene(), "Holder");
            holder.GetTransform().SetPosition({0, 0, _random.Range(0.0f, 30.0f)});
            _holders.push_back(&holder);
        }
        for (int i = 0; i < 50; ++i) Make();
    }

    // One step of changes, then one pass. Returns the pass's events and what testing
    // every pair of registered colliders afresh says they must be.
    void Step(std::vector<Enter>& events, std::vector<Enter>& expected) {
        Change();
        _log.clear();
        _world.DetectTriggers();
        events = _log;
        expected = BruteForce();
    }

private:
    struct Thing {
        GameObject* object;
        Collider* collider;
        int number;
        uint64_t registration = 0;  // 0 while not registered
    };

    GameObject& Make() {
        // A few sit under a holder that moves them; the rest stand in the scene.
        const bool held = _random.Range(0, 5) == 0;
        Transform* parent = held ? &_holders[static_cast<size_t>(_random.Range(0, static_cast<int>(_holders.size())))]->GetTransform()
                                 : nullptr;
        GameObject& go = parent ? GameObject::Create(*parent, "Thing") : GameObject::Create(_app.Scenes().ActiveScene(), "Thing");
        go.SetLayer(_random.Range(0, Layers));
        const Vector3 at{_random.Range(-4.0f, 4.0f), _random.Range(0.0f, 2.0f), _random.Range(0.0f, 30.0f)};
        if (parent)
            go.GetTransform().SetLocalPosition(at - parent->Position());
        else
            go.GetTransform().SetPosition(at);
        if (_random.Range(0, 3) == 0) go.GetTransform().SetRotation(_random.RotationUniform());
        const bool trigger = _random.Range(0, 3) != 0;
        Collider* collider = nullptr;
        switch (_random.Range(0, 3)) {
            case 0:
                collider = &go.AddComponent<BoxCollider>(RandomSize(), Vector3{0, 0, 0}, trigger);
                break;
            case 1: collider = &go.AddComponent<SphereCollider>(_random.Range(0.25f, 1.2f), Vector3{0, 0, 0}, trigger); break;
            default: {
                CapsuleCollider& c = go.AddComponent<CapsuleCollider>(_random.Range(0.25f, 0.8f), _random.Range(1.0f, 3.0f),
                                                                      _random.Range(0, 3));
                c.SetIsTrigger(trigger);
                collider = &c;
            }
        }
        const int number = _nextNumber++;
        go.AddComponent<EnterLog>(_log, number);
        _things.push_back({&go, collider, number});
        // Now and then a second collider on the same object: one transform, two watchers.
        if (_random.Range(0, 6) == 0) {
            Collider& twin = go.AddComponent<SphereCollider>(_random.Range(0.25f, 0.8f), Creep() * 5.0f, _random.Range(0, 2) == 0);
            _things.push_back({&go, &twin, number});
        }
        Track();
        return go;
    }

    // Now and then one long along the track (a floor, a wall): longer than the sweep walks back.
    Vector3 RandomSize() {
        const float length = _random.Range(0, 12) == 0 ? _random.Range(12.0f, 30.0f) : _random.Range(0.5f, 2.5f);
        return {_random.Range(0.5f, 2.5f), _random.Range(0.5f, 2.5f), length};
    }

    // Small moves only, each transform at most once a step: no two colliders move further
    // apart or together in a step than the thinnest shapes can bridge, so a pair touches
    // at a pass or not at all, as testing every pair afresh sees it. A teleport is the
    // exception: tested where it lands.
    Vector3 Creep() { return {_random.Range(-0.1f, 0.1f), _random.Range(-0.1f, 0.1f), _random.Range(-0.1f, 0.1f)}; }

    void Change() {
        // A chain creeping forward together.
        std::set<Transform*> moved;
        const auto once = [&moved](Transform& t) { return moved.insert(&t).second; };
        const Vector3 chainStep{0, 0, _random.Range(0.0f, 0.1f)};
        for (size_t i = 0; i < _things.size(); i += 7)
            if (Transform& tr = _things[i].object->GetTransform(); !tr.Parent() && once(tr)) tr.Translate(chainStep, Space::World);
        const int changes = _random.Range(0, 6);
        for (int c = 0; c < changes; ++c) {
            Thing& t = _things[static_cast<size_t>(_random.Range(0, static_cast<int>(_things.size())))];
            Transform& tr = t.object->GetTransform();
            switch (_random.Range(0, 14)) {
                case 0:
                case 1:
                    if (!tr.Parent() && once(tr))
                        tr.Translate(Creep(), Space::World);
                    break;
                case 2: tr.SetRotation(_random.RotationUniform()); break;
                case 3:
                    if (auto* box = dynamic_cast<BoxCollider*>(t.collider)) box->SetSize(RandomSize());
                    if (auto* ball = dynamic_cast<SphereCollider*>(t.collider)) ball->SetRadius(_random.Range(0.25f, 1.2f));
                    break;
                case 4: t.collider->SetIsTrigger(!t.collider->IsTrigger()); break;
                case 5: t.object->SetLayer(_random.Range(0, Layers)); break;
                case 6: t.collider->SetEnabled(!t.collider->Enabled()); break;
                case 7: t.object->SetActive(!t.object->ActiveSelf()); break;
                case 8: {
                    const int a = _random.Range(0, Layers), b = _random.Range(0, Layers);
                    _world.IgnoreLayerCollision(a, b, _world.LayersCollide(a, b));
                    break;
                }
                case 9: {
                    // Across the track and back later: further than a step's sweep.
                    if (tr.Parent()) break;
                    Vector3 p = tr.Position();
                    p.z = p.z > 15 ? p.z - 25 : p.z + 25;
                    tr.SetPosition(p);
                    break;
                }
                case 10: {
                    Transform& holder = _holders[static_cast<size_t>(_random.Range(0, static_cast<int>(_holders.size())))]->GetTransform();
                    if (once(holder)) holder.Translate(Creep(), Space::World);
                    break;
                }
                case 11:
                    if (_things.size() > 30 && tr.ChildCount() == 0) {
                        GameObject* gone = t.object;
                        Object::DestroyImmediate(gone);
                        std::erase_if(_things, [gone](const Thing& x) { return x.object == gone; });
                    }
                    break;
                case 12: {
                    // Under another holder or none, where it stands: its world version moves on.
                    if (!once(tr)) break;
                    const int to = _random.Range(-1, static_cast<int>(_holders.size()));
                    tr.SetParent(to < 0 ? nullptr : &_holders[static_cast<size_t>(to)]->GetTransform(), true);
                    break;
                }
                default: Make(); break;
            }
            Track();
        }
    }

    // The order registrations happened in names the pairs: the one registered first hears first.
    void Track() {
        for (Thing& t : _things) {
            if (!t.collider->IsRegistered())
                t.registration = 0;
            else if (t.registration == 0)
                t.registration = ++_registrations;
        }
    }

    std::vector<Enter> BruteForce() {
        std::vector<const Thing*> live;
        for (const Thing& t : _things)
            if (t.registration != 0) live.push_back(&t);
        std::sort(live.begin(), live.end(), [](const Thing* a, const Thing* b) { return a->registration < b->registration; });
        std::set<std::pair<uint64_t, uint64_t>> now;
        std::vector<Enter> expected;
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                const Thing& a = *live[i];
                const Thing& b = *live[j];
                if (!a.collider->IsTrigger() && !b.collider->IsTrigger()) continue;
                if (!_world.LayersCollide(a.object->Layer(), b.object->Layer())) continue;
                if (!WorldShape::Overlap(a.collider->ComputeWorldShape(), b.collider->ComputeWorldShape())) continue;
                now.insert({a.registration, b.registration});
                if (_touching.count({a.registration, b.registration})) continue;
                expected.push_back({a.number, b.number});
                expected.push_back({b.number, a.number});
            }
        _touching = std::move(now);
        return expected;
    }

    Application _app;
    PhysicsWorld _world{_app};
    Random _random;
    std::vector<GameObject*> _holders;
    std::vector<Thing> _things;
    std::vector<Enter> _log;
    std::set<std::pair<uint64_t, uint64_t>> _touching;  // by registration, after the last pass
    uint64_t _registrations = 0;
    int _nextNumber = 0;
};

}  // namespace

TEST(TriggerSweepAgainstEveryPair, EntersMatchTestingEveryPairAfreshOnChangingScenes) {
    for (uint64_t seed : {1u, 2u, 3u, 17u, 99u, 2027u}) {
        RandomScene scene(seed);
        size_t enters = 0;
        for (int step = 0; step < 250; ++step) {
            std::vector<Enter> events, expected;
            scene.Step(events, expected);
            ASSERT_EQ(events, expected) << "seed " << seed << " step " << step;
            enters += events.size();
        }
        EXPECT_GT(enters, 0u) << "seed " << seed << ": the scene never met anything";
    }
}
