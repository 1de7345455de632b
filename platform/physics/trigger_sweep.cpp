#include "platform/physics/trigger_sweep.h"

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Platform {

namespace {
uint64_t KeyOf(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}

// Along any direction a shape is at least twice this thick.
float MinHalfThickness(const WorldShape& s) {
    if (s.kind == WorldShape::Kind::Box) return std::min({s.half.x, s.half.y, s.half.z});
    return s.radius;
}

WorldShape Translated(const WorldShape& s, const Vector3& d) {
    WorldShape t = s;
    t.center += d;
    t.p0 += d;
    t.p1 += d;
    t.aabbMin += d;
    t.aabbMax += d;
    return t;
}

// A relative move this long or longer is sampled; shorter ones are tested where they end.
// Sample points lie no further apart than the two shapes together are thick, so a shape
// crossing the other cannot fall between two of them; a graze of a corner shorter than that
// may. The sample count is capped for very thin shapes.
constexpr float MinSampleSpacing = 0.01f;
constexpr int MaxSamples = 256;
// 1,000 units a second at 50 steps a second; a longer move is a teleport, not swept.
constexpr float MaxSweptMove = 20.0f;
}  // namespace

void TriggerSweep::Add(Collider& collider, uint32_t id) {
    Proxy p{&collider,          &collider.GetTransform(), &collider.GetGameObject(), id, collider.GetGameObject().Layer(),
            collider.IsTrigger(), collider.ComputeWorldShape()};
    _proxies.push_back(p);
}

void TriggerSweep::Remove(const Collider& collider, uint32_t id) {
    for (auto& p : _proxies)
        if (p.collider == &collider) {
            p.collider = nullptr;
            ++_holes;
            break;
        }
    const auto involves = [id](uint64_t k) { return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id; };
    std::erase_if(_pairs, involves);
    std::erase_if(_passedThrough, involves);
}

bool TriggerSweep::IsOverlapping(uint32_t a, uint32_t b) const {
    const uint64_t key = KeyOf(a, b);
    return std::binary_search(_pairs.begin(), _pairs.end(), key) ||
           std::binary_search(_passedThrough.begin(), _passedThrough.end(), key);
}

bool TriggerSweep::PassedThrough(const Proxy& p, const Proxy& q, const Vector3& relative, float spacing) {
    const float distance = glm::length(relative);
    const int samples = std::min(static_cast<int>(std::ceil(distance / spacing)), MaxSamples);
    // p as it was along its move relative to q, from just after the last pass up to now.
    for (int k = 1; k < samples; ++k) {
        const float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
        if (WorldShape::Overlap(Translated(p.shape, -relative * back), q.shape)) return true;
    }
    return false;
}

void TriggerSweep::Test(const Proxy& p, const Proxy& q, const uint32_t* collidesWith) {
    if (!((collidesWith[p.layer] >> q.layer) & 1u)) return;
    // The box p's bounds cover along its move relative to q holds every position the
    // tests below try (each one p's bounds moved back by a part of that move): apart
    // from q's bounds, the two can neither touch now nor have met within the step.
    const Vector3 relative = p.motion - q.motion;
    const Vector3 backMin = p.shape.aabbMin - relative, backMax = p.shape.aabbMax - relative;
    for (int i = 0; i < 3; ++i)
        if (std::max(p.shape.aabbMax[i], backMax[i]) < q.shape.aabbMin[i] ||
            q.shape.aabbMax[i] < std::min(p.shape.aabbMin[i], backMin[i]))
            return;
    const uint64_t key = KeyOf(p.id, q.id);
    const Pair pair = p.id < q.id ? Pair{key, p.collider, q.collider} : Pair{key, q.collider, p.collider};
    if (WorldShape::Overlap(p.shape, q.shape)) {
        _found.push_back(pair);
        return;
    }
    // Apart now. A pair that touched at the last pass has simply parted; one that did not
    // may have met and parted within the step, which counts as a touch. Most pairs moved
    // too little relative to each other to have done so.
    const float spacing = std::max(MinHalfThickness(p.shape) + MinHalfThickness(q.shape), MinSampleSpacing);
    if (!(glm::dot(relative, relative) > spacing * spacing)) return;
    if (std::binary_search(_pairs.begin(), _pairs.end(), key)) return;
    if (PassedThrough(p, q, relative, spacing)) _foundPassing.push_back(pair);
}

void TriggerSweep::Run(const uint32_t* collidesWith, std::vector<Pair>& entered) {
    if (_holes > 0) {
        std::erase_if(_proxies, [](const Proxy& p) { return p.collider == nullptr; });
        _holes = 0;
        _holesCompacted = true;  // indices moved: the order is rebuilt
    }
    // Keep last pass's order for the proxies that are still there, then append new ones.
    if (_holesCompacted) {
        _order.clear();
        _holesCompacted = false;
    }
    for (auto i = static_cast<uint32_t>(_order.size()); i < _proxies.size(); ++i) _order.push_back({0, i});
    for (SortKey& k : _order) {
        Proxy& p = _proxies[k.proxy];
        p.layer = p.object->Layer();
        p.trigger = p.collider->IsTrigger();
        if (p.passed && p.transform->WorldVersion() == p.worldVersion && p.collider->_geometryVersion == p.geometryVersion) {
            // Unmoved and unchanged since the last pass: its shape stands where it stood.
            p.motion = Vector3{0, 0, 0};
            p.sweptMinZ = p.shape.aabbMin.z;
            p.sweptMaxZ = p.shape.aabbMax.z;
            k.minZ = p.sweptMinZ;
            continue;
        }
        const Vector3 centreBefore = p.shape.center;
        const float minZBefore = p.shape.aabbMin.z, maxZBefore = p.shape.aabbMax.z;
        p.shape = p.collider->ComputeWorldShape();
        p.worldVersion = p.transform->WorldVersion();
        p.geometryVersion = p.collider->_geometryVersion;
        const Vector3 move = p.shape.center - centreBefore;
        // A collider that arrived since the last pass is tested where it is: being placed
        // after creation is no move through what lies in between. Nor is a jump further
        // than anything in the game travels in one step: that is a teleport.
        if (p.passed && glm::dot(move, move) <= MaxSweptMove * MaxSweptMove) {
            p.motion = move;
            p.sweptMinZ = std::min(minZBefore, p.shape.aabbMin.z);
            p.sweptMaxZ = std::max(maxZBefore, p.shape.aabbMax.z);
        } else {
            p.motion = Vector3{0, 0, 0};
            p.sweptMinZ = p.shape.aabbMin.z;
            p.sweptMaxZ = p.shape.aabbMax.z;
        }
        p.passed = true;
        k.minZ = p.sweptMinZ;
    }
    // Insertion sort: linear when objects kept their order along the track since the last pass.
    for (size_t i = 1; i < _order.size(); ++i) {
        if (!(_order[i].minZ < _order[i - 1].minZ)) continue;
        const SortKey moving = _order[i];
        size_t j = i;
        while (j > 0 && moving.minZ < _order[j - 1].minZ) {
            _order[j] = _order[j - 1];
            --j;
        }
        _order[j] = moving;
    }

    _found.clear();
    _foundPassing.clear();
    _openTriggers.clear();
    _openSolids.clear();
    auto prune = [this](std::vector<uint32_t>& open, float z) {
        for (size_t k = 0; k < open.size();) {
            if (_proxies[open[k]].sweptMaxZ < z) {
                open[k] = open.back();
                open.pop_back();
            } else {
                ++k;
            }
        }
    };
    for (const SortKey& k : _order) {
        const uint32_t i = k.proxy;
        const Proxy& p = _proxies[i];
        const float z = p.sweptMinZ;
        prune(_openTriggers, z);
        for (uint32_t t : _openTriggers) Test(p, _proxies[t], collidesWith);
        if (p.trigger) {
            prune(_openSolids, z);
            for (uint32_t s : _openSolids) Test(p, _proxies[s], collidesWith);
            _openTriggers.push_back(i);
        } else {
            _openSolids.push_back(i);
        }
    }

    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(_found.begin(), _found.end(), byKey);
    entered.clear();
    _nextPairs.clear();
    size_t old = 0;
    for (const Pair& f : _found) {
        _nextPairs.push_back(f.key);
        while (old < _pairs.size() && _pairs[old] < f.key) ++old;
        if (old >= _pairs.size() || _pairs[old] != f.key) entered.push_back(f);
    }
    _pairs.swap(_nextPairs);
    // Pairs that met and parted within the step: entered, and overlapping for this pass's
    // events only.
    _passedThrough.clear();
    if (!_foundPassing.empty()) {
        std::sort(_foundPassing.begin(), _foundPassing.end(), byKey);
        for (const Pair& f : _foundPassing) _passedThrough.push_back(f.key);
        entered.insert(entered.end(), _foundPassing.begin(), _foundPassing.end());
        std::sort(entered.begin(), entered.end(), byKey);  // a merge would allocate its buffer
    }
}

}  // namespace Velmora::Platform
