/*
 * Builds a spline from the transforms below its object in Awake, then bends it by shifting those
 * transforms sideways after the runner, one UpdateNodes call at a time. The node list serves both
 * purposes, so its order is also the order in which a steering move travels down the path. The
 * Fill methods hand the projection to the spline, so they need Awake to have run.
 */
#include "game/runner/player_spline_entity.h"

#include "game/runner/player_entity.h"
#include "platform/scene/game_object.h"
#include "platform/spline/spline.h"

#include <algorithm>
#include <stdexcept>

namespace Velmora::Game {

namespace {

// Every node below `t`, depth first in sibling order: the designer's node order.
void CollectNodes(Platform::Transform& t, std::vector<Platform::Ref<Platform::Transform>>& out) {
    // Each child goes in ahead of its own descendants, so even an object meant only to hold nodes
    // becomes one.
    for (int i = 0; i < t.ChildCount(); ++i) {
        Platform::Transform& child = t.GetChild(i);
        out.emplace_back(&child);
        CollectNodes(child, out);
    }
}

}  // namespace

void PlayerSplineEntity::Awake() {
    _spline = GetComponent<Platform::Spline>();
    if (!_spline)
        throw std::logic_error("PlayerSplineEntity on '" + GetGameObject().Name() + "' needs a Spline on the same object");
    _nodes.clear();
    CollectNodes(GetTransform(), _nodes);
    if (_nodes.empty())
        throw std::logic_error("PlayerSplineEntity on '" + GetGameObject().Name() +
                               "' has no spline nodes: give its object child nodes");
    _spline->SetNodes(_nodes);
}

void PlayerSplineEntity::UpdateNodes(const PlayerEntity& playerEntity) {
    const Platform::Vector3 p = playerEntity.Transform().Position();
    // The origin stays at x 0, so the runner's sideways position reaches the path only through the
    // nodes' local x.
    GetTransform().SetPosition({0.0f, Height, p.z + LeadDistance});
    // Last node first, so each node chases where the node before it was a step ago.
    for (size_t i = _nodes.size(); i-- > 0;) {
        Platform::Transform* node = _nodes[i].Get();
        if (!node) continue;
        float goal = p.x;
        // The first node, or one whose predecessor is gone, chases the runner's own x.
        if (i > 0)
            if (const Platform::Transform* before = _nodes[i - 1].Get()) goal = before->LocalPosition().x;
        Platform::Vector3 local = node->LocalPosition();
        // A gap of 2 moves the node 0.5; a gap of 10 would give 2.5 and is cut to 1.
        local.x += std::clamp((goal - local.x) * FollowShare, -MaxNodeStep, MaxNodeStep);
        node->SetLocalPosition(local);
    }
}

void PlayerSplineEntity::FillSplineSampleForToken(Platform::SplineSample& sample, const Platform::Vector3& position) const {
    _spline->Project(position, sample);
}

void PlayerSplineEntity::FillSplineSamplesForChain(std::span<const Platform::Vector3> positions,
                                                   std::span<Platform::SplineSample> samples) const {
    _spline->ProjectRun(positions, samples);
}

void PlayerSplineEntity::FillSplinePositionsForChain(std::span<const Platform::Vector3> positions,
                                                     std::span<Platform::Vector3> points) const {
    _spline->ProjectRunPositions(positions, points);
}

}  // namespace Velmora::Game
