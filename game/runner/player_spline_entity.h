#pragma once
// The bendy path the chain rides on: a spline whose origin stays 2 units ahead of the
// runner and whose nodes trail the runner's sideways moves, one node a fixed step later
// than the one before it, so the line of chips snakes after every steering move.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/spline/spline_sample.h"

#include <span>
#include <vector>

namespace Velmora::Platform {
class Spline;
class Transform;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class PlayerEntity;

class PlayerSplineEntity : public Platform::Component {
public:
    // How far ahead of the runner the path starts, and how high it runs.
    static constexpr float LeadDistance = 2.0f;
    static constexpr float Height = 1.0f;
    // Each node closes this share of its gap to the node before it every step...
    static constexpr float FollowShare = 0.25f;
    // ... but never more than this many units.
    static constexpr float MaxNodeStep = 1.0f;

    Platform::Spline* Spline() const { return _spline; }
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    Platform::Transform* Node(int index) const { return _nodes.at(static_cast<size_t>(index)).Get(); }

    void UpdateNodes(const PlayerEntity& playerEntity);
    // The point of the whole spline nearest to `position`.
    void FillSplineSampleForToken(Platform::SplineSample& sample, const Platform::Vector3& position) const;
    // The nearest points for the chain's slots, in chain order (one node check for all).
    void FillSplineSamplesForChain(std::span<const Platform::Vector3> positions,
                                   std::span<Platform::SplineSample> samples) const;
    // Only where those nearest points lie: what the chain places its chips by.
    void FillSplinePositionsForChain(std::span<const Platform::Vector3> positions,
                                     std::span<Platform::Vector3> points) const;

protected:
    void Awake() override;

private:
    Platform::Spline* _spline = nullptr;  // on our own object
    std::vector<Platform::Ref<Platform::Transform>> _nodes;
};

}  // namespace Velmora::Game
