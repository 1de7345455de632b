#include "platform/physics/trigger_sweep.h"

#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace Velmora::Platform {

namespace {
uint64_t KeyOf(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
}
}  // namespace

void TriggerSweep::Add(Collider& collider, uint32_t id) {
    Proxy p{&collider, id, collider.GetGameObject().Layer(), collider.IsTrigger(), collider.ComputeWorldShape()};
    _proxies.push_back(p);
}

void TriggerSweep::Remove(const Collider& collider, uint32_t id) {
    for (auto& p : _proxies)
        if (p.collider == &collider) {
            p.collider = nullptr;
            ++_holes;
            break;
        }
    std::erase_if(_pairs, [id](uint64_t k) { return static_cast<uint32_t>(k >> 32) == id || static_cast<uint32_t>(k) == id; });
}

bool TriggerSweep::IsOverlapping(uint32_t a, uint32_t b) const {
    return std::binary_search(_pairs.begin(), _pairs.end(), KeyOf(a, b));
}

void TriggerSweep::Test(const Proxy& p, const Proxy& q, const uint32_t* collidesWith) {
    if (!((collidesWith[p.layer] >> q.layer) & 1u)) return;
    if (!WorldShape::Overlap(p.shape, q.shape)) return;
    if (p.id < q.id)
        _found.push_back({KeyOf(p.id, q.id), p.collider, q.collider});
    else
        _found.push_back({KeyOf(p.id, q.id), q.collider, p.collider});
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
        p.shape = p.collider->ComputeWorldShape();
        p.layer = p.collider->GetGameObject().Layer();
        p.trigger = p.collider->IsTrigger();
        k.minZ = p.shape.aabbMin.z;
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
    _openTriggers.clear();
    _openSolids.clear();
    auto prune = [this](std::vector<uint32_t>& open, float z) {
        for (size_t k = 0; k < open.size();) {
            if (_proxies[open[k]].shape.aabbMax.z < z) {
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
        const float z = p.shape.aabbMin.z;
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

    std::sort(_found.begin(), _found.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    entered.clear();
    _nextPairs.clear();
    size_t old = 0;
    for (const Pair& f : _found) {
        _nextPairs.push_back(f.key);
        while (old < _pairs.size() && _pairs[old] < f.key) ++old;
        if (old >= _pairs.size() || _pairs[old] != f.key) entered.push_back(f);
    }
    _pairs.swap(_nextPairs);
}

}  // namespace Velmora::Platform
