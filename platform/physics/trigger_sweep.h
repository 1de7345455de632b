#pragma once
// Trigger detection: a sort-and-sweep along z (the track's long axis). Every pass
// re-reads the world shape of each collider whose transform or geometry changed (the
// colliders say so themselves, see Touch: the pass reads nothing of the others), keeps
// the list sorted by its lowest z (insertion sort: the order barely changes between
// steps), sweeps it keeping the colliders still open in z, and tests only pairs with at
// least one trigger whose layers collide and whose bounds meet across the track too. The overlapping pairs are kept as a sorted vector of contacts, so a
// pair is reported once when it starts to overlap. Nothing allocates once the
// vectors have grown to the scene's size.
//
// Most of a level stands still: free chips wait on the track, piled chips touch their
// neighbours, pads and gates stand. A collider whose shape, layer and trigger flag are
// as they were at the last pass (and the layer matrix too) is settled; two settled
// colliders are not tested again, their contact (or its absence) carries over. Only
// pairs with at least one unsettled side are tested, so a step costs the chain and
// what moves, not every pair of chips lying side by side.
//
// Moving colliders are swept over the step: a collider's z extent in the sweep covers
// where it was at the last pass and where it is now, and a pair whose relative move is
// larger than the two shapes can bridge is tested at points along that move. So a fast
// runner cannot pass a thin finish between two steps. A pair that met and parted within
// one step is reported as entered and counts as overlapping for that pass's events; a
// pair that touched at the last pass and is apart now has parted. Only the translation
// is swept; the rotation is taken as it is now. A collider placed since the last pass,
// or moved further than anything in the game travels in a step, is tested where it is.
#include "platform/physics/world_shape.h"

#include <cstdint>
#include <vector>

namespace Velmora::Platform {

class Collider;
class GameObject;
class Transform;

class TriggerSweep {
public:
    struct Pair {
        uint64_t key;
        Collider* a;  // the one registered first
        Collider* b;
    };

    void Add(Collider& collider, uint32_t id);
    // Forgets the collider and every pair it was in (it reports again when re-added).
    void Remove(const Collider& collider, uint32_t id);
    // The collider's transform, geometry, layer or trigger flag may have changed: the next
    // pass reads it again. A collider not touched since the last pass is taken as it was.
    void Touch(Collider& collider);

    // One pass; `entered` receives the pairs that overlap now and did not before, by key.
    void Run(const uint32_t* collidesWith /* 32 layer masks */, std::vector<Pair>& entered);

    size_t ColliderCount() const { return _proxies.size() - _holes; }
    size_t OverlappingPairCount() const { return _contacts.size(); }
    bool IsOverlapping(uint32_t idA, uint32_t idB) const;

private:
    // What every pass reads of every proxy comes first, in one cache line; the shape is
    // read only when it changed or a pair is tested.
    struct alignas(64) Proxy {
        Collider* collider;  // null: removed, compacted at the next pass
        const Transform* transform;  // the collider's, read every pass
        const GameObject* object;
        // What `shape` was read at: while both hold, the collider's shape is the same.
        uint64_t worldVersion = UINT64_MAX;
        uint32_t geometryVersion = 0;
        uint32_t id;
        uint32_t slot = 0;  // its place in _order
        int layer;
        float minZ = 0, maxZ = 0;  // the shape's
        bool trigger;
        bool settled = false;  // shape, layer and flag as at the last pass: its settled pairs carry over
        bool passed = false;  // has been through a pass: a move from where it stood then is swept
        WorldShape shape;
        Vector3 motion{0, 0, 0};  // of the shape's centre since the last pass
    };

    // An overlapping pair by the proxies' places in _proxies; `a` registered first.
    struct Contact {
        uint64_t key;
        uint32_t a, b;
    };

    void Requeue(Collider& collider);
    void Test(uint32_t i, uint32_t j, const uint32_t* collidesWith);
    // Apart now, the two touched somewhere along their moves since the last pass.
    // `relative`: p's move less q's, longer than `spacing`, the sample spacing.
    static bool PassedThrough(const Proxy& p, const Proxy& q, const Vector3& relative, float spacing);
    bool HadContact(uint64_t key) const;
    void Compact();

    // The sweep's view of a proxy: what the sweep reads without touching the proxy. The
    // x and y bounds hold the box Test sweeps the proxy over (where it is and where it
    // was, moved back by its own move; a proxy that stopped keeps them until it moves
    // again), so bounds apart in x or y spare a pair the call.
    struct SortKey {
        float minZ, maxZ;
        float minX, maxX, minY, maxY;
        uint32_t proxy;
        uint8_t layer;
        bool trigger, settled;
    };

    std::vector<Proxy> _proxies;  // in registration order
    std::vector<SortKey> _order;  // by minZ as of the last pass: small, so the sort moves little
    std::vector<uint32_t> _remap;  // old place to new while compacting
    // The proxies the next pass reads again: touched since the last pass, or not yet at
    // rest after it (still settling, or swept over a move). All others stand as they were.
    std::vector<uint32_t> _queue;
    std::vector<uint32_t> _reading;  // this pass's, taken from _queue
    size_t _holes = 0;
    uint32_t _collidesWith[32]{};  // the matrix of the last pass: a change unsettles everything
    // Places in _order still open in z, split by kind and by settled, so settled pairs
    // are never walked.
    std::vector<uint32_t> _openTriggers, _openSettledTriggers, _openSolids, _openSettledSolids;
    std::vector<Contact> _found;  // tested this pass and overlapping
    std::vector<Contact> _foundPassing;  // met and parted within the step
    std::vector<Contact> _contacts;  // sorted by key: the pairs overlapping after the last pass
    std::vector<uint64_t> _passedThrough;  // sorted keys of the last pass's pairs that met and parted
    std::vector<Contact> _nextContacts;
};

}  // namespace Velmora::Platform
