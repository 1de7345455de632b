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
    Proxy p{};
    p.collider = &collider;
    p.transform = &collider.GetTransform();
    p.object = &collider.GetGameObject();
    p.id = id;
    p.layer = collider.GetGameObject().Layer();
    p.trigger = collider.IsTrigger();
    p.shape = collider.ComputeWorldShape();
    collider._sweepProxy = static_cast<uint32_t>(_proxies.size());
    collider._sweepQueued = true;
    _queue.push_back(collider._sweepProxy);
    _proxies.push_back(p);
}

void TriggerSweep::Touch(Collider& collider) { Requeue(collider); }

void TriggerSweep::Requeue(Collider& collider) {
    if (collider._sweepQueued) return;
    collider._sweepQueued = true;
    _queue.push_back(collider._sweepProxy);
}

void TriggerSweep::Remove(const Collider& collider, uint32_t id) {
    // Ids grow with registration and the proxies keep that order.
    auto it = std::lower_bound(_proxies.begin(), _proxies.end(), id, [](const Proxy& p, uint32_t v) { return p.id < v; });
    if (it == _proxies.end() || it->collider != &collider)
        it = std::find_if(_proxies.begin(), _proxies.end(), [&](const Proxy& p) { return p.collider == &collider; });
    if (it != _proxies.end()) {
        it->collider = nullptr;
        ++_holes;
    }
    const auto involves = [id](uint64_t k) { return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id; };
    std::erase_if(_contacts, [&](const Contact& c) { return involves(c.key); });
    std::erase_if(_passedThrough, involves);
}

bool TriggerSweep::HadContact(uint64_t key) const {
    const auto it =
        std::lower_bound(_contacts.begin(), _contacts.end(), key, [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != _contacts.end() && it->key == key;
}

bool TriggerSweep::IsOverlapping(uint32_t a, uint32_t b) const {
    const uint64_t key = KeyOf(a, b);
    return HadContact(key) || std::binary_search(_passedThrough.begin(), _passedThrough.end(), key);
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

void TriggerSweep::Test(uint32_t i, uint32_t j, const uint32_t* collidesWith) {
    const Proxy& p = _proxies[i];
    const Proxy& q = _proxies[j];
    if (!((collidesWith[p.layer] >> q.layer) & 1u)) return;
    // The box p's bounds cover along its move relative to q holds every position the
    // tests below try (each one p's bounds moved back by a part of that move): apart
    // from q's bounds, the two can neither touch now nor have met within the step.
    const Vector3 relative = p.motion - q.motion;
    const Vector3 backMin = p.shape.aabbMin - relative, backMax = p.shape.aabbMax - relative;
    for (int k = 0; k < 3; ++k)
        if (std::max(p.shape.aabbMax[k], backMax[k]) < q.shape.aabbMin[k] ||
            q.shape.aabbMax[k] < std::min(p.shape.aabbMin[k], backMin[k]))
            return;
    const uint64_t key = KeyOf(p.id, q.id);
    const Contact contact = p.id < q.id ? Contact{key, i, j} : Contact{key, j, i};
    if (WorldShape::Overlap(p.shape, q.shape)) {
        _found.push_back(contact);
        return;
    }
    // Apart now. A pair that touched at the last pass has simply parted; one that did not
    // may have met and parted within the step, which counts as a touch. Most pairs moved
    // too little relative to each other to have done so.
    const float spacing = std::max(MinHalfThickness(p.shape) + MinHalfThickness(q.shape), MinSampleSpacing);
    if (!(glm::dot(relative, relative) > spacing * spacing)) return;
    if (HadContact(key)) return;
    if (PassedThrough(p, q, relative, spacing)) _foundPassing.push_back(contact);
}

void TriggerSweep::Compact() {
    // Keeps registration order; the contacts follow their proxies to their new places
    // (none names a removed one: Remove dropped those).
    constexpr uint32_t Removed = UINT32_MAX;
    if (_remap.size() < _proxies.size()) _remap.resize(_proxies.size());
    uint32_t kept = 0;
    for (size_t i = 0; i < _proxies.size(); ++i) {
        if (!_proxies[i].collider) {
            _remap[i] = Removed;
            continue;
        }
        _remap[i] = kept;
        if (kept != i) {
            _proxies[kept] = _proxies[i];
            _proxies[kept].collider->_sweepProxy = kept;
        }
        ++kept;
    }
    _proxies.erase(_proxies.begin() + kept, _proxies.end());
    std::erase_if(_queue, [this](uint32_t& at) {
        at = _remap[at];
        return at == Removed;
    });
    for (Contact& c : _contacts) {
        c.a = _remap[c.a];
        c.b = _remap[c.b];
    }
    // The order along z stays as it was, less the removed: sorting the whole list again
    // from registration order would move every chip of the chain each time one is taken.
    size_t at = 0;
    for (const SortKey& k : _order) {
        if (_remap[k.proxy] == Removed) continue;
        _order[at] = k;
        _order[at++].proxy = _remap[k.proxy];
    }
    _order.erase(_order.begin() + static_cast<std::ptrdiff_t>(at), _order.end());
    for (size_t i = 0; i < _order.size(); ++i) _proxies[_order[i].proxy].slot = static_cast<uint32_t>(i);
}

void TriggerSweep::Run(const uint32_t* collidesWith, std::vector<Pair>& entered) {
    if (_holes > 0) {
        Compact();
        _holes = 0;
    }
    // Keep last pass's order for the proxies that are still there, then append new ones.
    for (auto i = static_cast<uint32_t>(_order.size()); i < _proxies.size(); ++i) {
        _order.push_back({0, 0, 0, 0, 0, 0, i, 0, false, false});
        _proxies[i].slot = i;
    }
    const bool sameMatrix = std::equal(collidesWith, collidesWith + 32, _collidesWith);
    if (!sameMatrix) std::copy(collidesWith, collidesWith + 32, _collidesWith);
    // A proxy neither touched nor still settling stands as it was: settled, its key's
    // extent its shape's, no move. A new matrix unsettles every one.
    _reading.swap(_queue);
    _queue.clear();
    if (!sameMatrix) {
        _reading.resize(_proxies.size());
        for (uint32_t i = 0; i < _proxies.size(); ++i) _reading[i] = i;
    }
    // The objects each one reads are fetched a few proxies ahead, so their cache misses overlap.
    constexpr size_t Ahead = 4;
    const size_t count = _reading.size();
    for (size_t r = 0; r < count; ++r) {
        if (r + Ahead < count) {
            const Proxy& ahead = _proxies[_reading[r + Ahead]];
            __builtin_prefetch(ahead.transform);
            __builtin_prefetch(ahead.collider);
            __builtin_prefetch(ahead.object);
        }
        Proxy& p = _proxies[_reading[r]];
        p.collider->_sweepQueued = false;
        const int layer = p.object->Layer();
        const bool trigger = p.collider->IsTrigger();
        const bool unmoved = p.passed && p.transform->WorldVersion() == p.worldVersion &&
                             p.collider->_geometryVersion == p.geometryVersion;
        p.settled = unmoved && sameMatrix && layer == p.layer && trigger == p.trigger;
        p.layer = layer;
        p.trigger = trigger;
        SortKey& k = _order[p.slot];
        k.layer = static_cast<uint8_t>(layer);
        k.trigger = trigger;
        k.settled = p.settled;
        if (unmoved) {
            // Unmoved and unchanged since the last pass: its shape stands where it stood.
            p.motion = Vector3{0, 0, 0};
            k.minZ = p.minZ;
            k.maxZ = p.maxZ;
            if (!p.settled) Requeue(*p.collider);
            continue;
        }
        const Vector3 centreBefore = p.shape.center;
        const float minZBefore = p.minZ, maxZBefore = p.maxZ;
        p.shape = p.collider->ComputeWorldShape();
        p.minZ = p.shape.aabbMin.z;
        p.maxZ = p.shape.aabbMax.z;
        p.worldVersion = p.transform->WorldVersion();
        p.geometryVersion = p.collider->_geometryVersion;
        const Vector3 move = p.shape.center - centreBefore;
        // A collider that arrived since the last pass is tested where it is: being placed
        // after creation is no move through what lies in between. Nor is a jump further
        // than anything in the game travels in one step: that is a teleport.
        if (p.passed && glm::dot(move, move) <= MaxSweptMove * MaxSweptMove) {
            p.motion = move;
            k.minZ = std::min(minZBefore, p.minZ);
            k.maxZ = std::max(maxZBefore, p.maxZ);
        } else {
            p.motion = Vector3{0, 0, 0};
            k.minZ = p.minZ;
            k.maxZ = p.maxZ;
        }
        const Vector3 backMin = p.shape.aabbMin - p.motion, backMax = p.shape.aabbMax - p.motion;
        k.minX = std::min(p.shape.aabbMin.x, backMin.x);
        k.maxX = std::max(p.shape.aabbMax.x, backMax.x);
        k.minY = std::min(p.shape.aabbMin.y, backMin.y);
        k.maxY = std::max(p.shape.aabbMax.y, backMax.y);
        p.passed = true;
        Requeue(*p.collider);  // it settles, or moves on, at the next pass
    }
    // Insertion sort: linear when objects kept their order along the track since the last pass.
    for (size_t i = 1; i < _order.size(); ++i) {
        if (!(_order[i].minZ < _order[i - 1].minZ)) continue;
        const SortKey moving = _order[i];
        size_t j = i;
        while (j > 0 && moving.minZ < _order[j - 1].minZ) {
            _order[j] = _order[j - 1];
            _proxies[_order[j].proxy].slot = static_cast<uint32_t>(j);
            --j;
        }
        _order[j] = moving;
        _proxies[moving.proxy].slot = static_cast<uint32_t>(j);
    }

    _found.clear();
    _foundPassing.clear();
    _openTriggers.clear();
    _openSettledTriggers.clear();
    _openSolids.clear();
    _openSettledSolids.clear();
    // Drops what closed before z. The settled lists are only pruned when an unsettled
    // collider walks them: each entry is dropped once, so the lag costs nothing.
    const auto prune = [this](std::vector<uint32_t>& open, float z) {
        for (size_t k = 0; k < open.size();) {
            if (_order[open[k]].maxZ < z) {
                open[k] = open.back();
                open.pop_back();
            } else {
                ++k;
            }
        }
    };
    // Bounds further apart than this in x or y are apart in Test too, whatever its rounding.
    constexpr float Slack = 0.01f;
    const auto testAll = [&](const SortKey& k, std::vector<uint32_t>& open) {
        prune(open, k.minZ);
        const uint32_t mask = collidesWith[k.layer];
        for (uint32_t at : open) {
            const SortKey& o = _order[at];
            if (!((mask >> o.layer) & 1u)) continue;
            if (k.maxX + Slack < o.minX || o.maxX + Slack < k.minX || k.maxY + Slack < o.minY || o.maxY + Slack < k.minY)
                continue;
            Test(k.proxy, o.proxy, collidesWith);
        }
    };
    for (uint32_t at = 0; at < _order.size(); ++at) {
        const SortKey& k = _order[at];
        testAll(k, _openTriggers);
        if (!k.settled) testAll(k, _openSettledTriggers);
        if (k.trigger) {
            testAll(k, _openSolids);
            if (!k.settled) testAll(k, _openSettledSolids);
            (k.settled ? _openSettledTriggers : _openTriggers).push_back(at);
        } else {
            (k.settled ? _openSettledSolids : _openSolids).push_back(at);
        }
    }

    const auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    const auto pairOf = [this](const Contact& c) { return Pair{c.key, _proxies[c.a].collider, _proxies[c.b].collider}; };
    std::sort(_found.begin(), _found.end(), byKey);
    entered.clear();
    size_t old = 0;
    for (const Contact& f : _found) {
        while (old < _contacts.size() && _contacts[old].key < f.key) ++old;
        if (old >= _contacts.size() || _contacts[old].key != f.key) entered.push_back(pairOf(f));
    }
    // The contacts now: the settled ones carried over, merged by key with those found.
    _nextContacts.clear();
    size_t next = 0;
    for (const Contact& c : _contacts) {
        if (!_proxies[c.a].settled || !_proxies[c.b].settled) continue;
        while (next < _found.size() && _found[next].key < c.key) _nextContacts.push_back(_found[next++]);
        _nextContacts.push_back(c);
    }
    _nextContacts.insert(_nextContacts.end(), _found.begin() + static_cast<std::ptrdiff_t>(next), _found.end());
    _contacts.swap(_nextContacts);
    // Pairs that met and parted within the step: entered, and overlapping for this pass's
    // events only.
    _passedThrough.clear();
    if (!_foundPassing.empty()) {
        std::sort(_foundPassing.begin(), _foundPassing.end(), byKey);
        for (const Contact& f : _foundPassing) {
            _passedThrough.push_back(f.key);
            entered.push_back(pairOf(f));
        }
        const auto pairByKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
        std::sort(entered.begin(), entered.end(), pairByKey);  // a merge would allocate its buffer
    }
}

}  // namespace Velmora::Platform
