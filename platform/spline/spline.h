#pragma once
// A curve through node transforms that the game moves every step (the chain's spline
// bends after the runner). The curve is a uniform Catmull-Rom through the nodes' world
// positions, the end tangents made by mirroring the neighbouring node. Percent runs by
// length: 0.5 is half the curve's length from the first node.
//
// Queries notice moved nodes by themselves (a cheap check of the nodes' local positions
// and their parents' world matrices) and rebuild the sample table then; a query never
// allocates once the node count is steady.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/spline/spline_sample.h"

#include <glm/mat4x4.hpp>

#include <span>
#include <vector>

namespace Velmora::Platform {

template <typename T>
class Fields;

class Spline final : public Component {
public:
    static constexpr int DefaultSamplesPerSegment = 16;
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<Spline>& f);

    // The nodes in curve order. Destroyed nodes drop out of the curve.
    void SetNodes(std::vector<Ref<Transform>> nodes);
    void AddNode(Transform& node);
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    Transform* GetNode(int index) const;

    // Resolution of the table behind Project, Length and the percent mapping.
    int SamplesPerSegment() const { return _samplesPerSegment; }
    void SetSamplesPerSegment(int samples);

    // The point at `percent` (clamped to 0..1).
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& out) const;
    // The point of the whole curve nearest to `position`; a position beyond an end
    // projects onto that end.
    SplineSample Project(const Vector3& position) const;
    void Project(const Vector3& position, SplineSample& out) const;
    // Project for a run of positions that follow one another along the curve (a chain's
    // slots): the nodes are checked once for the whole run, and each position's search
    // starts from the segment the one before it landed on, so a run costs little more
    // than its points. Results are those of Project, one per position.
    void ProjectRun(std::span<const Vector3> positions, std::span<SplineSample> out) const;
    // ProjectRun for a caller that needs only where each point lies: the same positions,
    // bit for bit, without the frame and percent of each.
    void ProjectRunPositions(std::span<const Vector3> positions, std::span<Vector3> out) const;

    double Length() const;
    double PercentToDistance(double percent) const;
    double DistanceToPercent(double distance) const;
    // The percent reached by moving `distance` along the curve from `fromPercent`
    // (negative distances move back); clamped to the ends.
    double Travel(double fromPercent, double distance) const;

    // Rebuilds now, whether or not a node moved.
    void Rebuild() const;

private:
    // Its designer field goes through a setter; the reader checks it was given that member.
    friend class Fields<Spline>;

    struct NodeKey {
        const Transform* parent;
        Vector3 local;
    };

    void EnsureFresh() const;
    // The table's lengths (percent and distance queries) and the end cone (the chain's
    // pile past the end) are worked out on first use after a rebuild.
    void EnsureDistances() const;
    void BuildEndCone() const;
    bool NodesMoved() const;
    // u is the curve parameter: segment index plus the fraction inside it.
    Vector3 PointAt(double u) const;
    Vector3 TangentAt(double u) const;
    double ParamToDistance(double u) const;
    double DistanceToParam(double distance) const;
    void Fill(double u, SplineSample& out) const;
    // Project without the node check. `first` is the segment searched first; the other
    // segments are searched wherever they could hold a nearer point. Returns the segment
    // the nearest point lies on.
    int ProjectFrom(const Vector3& p, int first, SplineSample& out) const;
    // A nearest point the table search found, for the refinement on the curve: the
    // query, the table's parameter u0 and the interval [lo, hi] the refinement keeps to;
    // the refinement fills in the answer u and its position (PointAt(u)).
    struct Refinement {
        Vector3 p{0, 0, 0};
        double u0 = 0, lo = 0, hi = 0;
        double u = 0;
        Vector3 position{0, 0, 0};
    };
    // A run refines this many searched slots side by side (two vectors of four).
    static constexpr size_t RefineLanes = 8;
    // The segments [from, to) whose centres lie near enough along z to be worth a test;
    // a search starts from the last one's and leaves its own.
    struct Window {
        int from = 0, to = 0;
    };
    // The search on the table from segment `first` (the others are searched wherever
    // they could hold a nearer point): fills `found` but for its answer, and gives the
    // segment it lies on.
    void Nearest(const Vector3& p, int first, Refinement& found, int& segment, Window& window) const;
    // The projections of a run, handed to `emit(i, u, position, end)`: `end` names the
    // earlier slot whose point a slot past the curve's end shares without a search
    // (SIZE_MAX: the slot's own search). Slots may come out of order, as a searched slot
    // waits for its lane's refinement.
    template <typename Emit>
    void Run(std::span<const Vector3> positions, Emit&& emit) const;
    int NearestCentreSegment(const Vector3& p) const;
    // Newton from each lane's u0 within its [lo, hi] (at most RefineLanes lanes), each
    // lane's answer the one it would get alone.
    void RefineOnCurve(std::span<Refinement> lanes) const;
    // Whether the search from `p` is bound to end on the curve's last point: see Rebuild.
    bool ProjectsOntoEnd(const Vector3& p) const;
    int SegmentCount() const { return static_cast<int>(_points.size()) - 1; }
    Vector3 TablePoint(size_t k) const { return {_tableX[k], _tableY[k], _tableZ[k]}; }
    // Fills _tableT for the current segment count and resolution when either changed.
    void EnsureTableT(size_t count) const;

    std::vector<Ref<Transform>> _nodes;
    int _samplesPerSegment = DefaultSamplesPerSegment;

    // Derived, rebuilt when a node moves.
    mutable std::vector<NodeKey> _keys;
    mutable std::vector<const Transform*> _parents;  // distinct parents of the nodes
    mutable std::vector<glm::mat4> _parentMatrices;
    mutable std::vector<Vector3> _points;             // live node world positions
    mutable std::vector<Vector3> _coeffs;             // 4 per segment: a + b t + c t² + d t³
    // The samples at uniform parameter steps, by coordinate (padded for whole-vector reads
    // and writes); table step k runs from sample k to sample k + 1.
    mutable size_t _tableCount = 0;
    mutable std::vector<float> _tableX, _tableY, _tableZ;
    // Each sample's t inside its segment: it depends only on the segment and sample counts.
    mutable std::vector<float> _tableT;
    mutable int _tableTSegments = -1, _tableTSamples = -1;
    mutable std::vector<double> _tableDistance;       // length along the table polyline (EnsureDistances)
    mutable bool _distancesBuilt = false;
    // Per table step, by coordinate: its vector and squared length, as the search reads them.
    mutable std::vector<float> _stepVectorX, _stepVectorY, _stepVectorZ;
    mutable std::vector<float> _stepLength2;
    mutable std::vector<Vector3> _segmentCentre;      // bounding sphere of each segment's samples
    mutable std::vector<float> _segmentRadius;
    mutable float _maxSegmentRadius = 0;
    mutable bool _centresAlongZ = false;  // centres' z never decreases along the curve
    // The curve seen from its last point E: every table point lies in the cone of slope
    // _endConeSlope about -_endAxis, at least _endConeDepth behind E along _endAxis (no
    // cone when the curve does not stay behind E). A point far enough out along the axis
    // then has E as its nearest point by a margin no rounding can close.
    mutable Vector3 _endAxis{0, 0, 1};
    mutable float _endConeSlope = 0;
    mutable float _endConeDepth = 0;
    mutable bool _endCone = false;
    mutable bool _endConeBuilt = false;
    mutable Vector3 _endDerivative{0, 0, 0};  // the curve's derivative at E
    mutable float _endScale = 1;              // E's largest coordinate magnitude, at least 1
    mutable bool _built = false;
};

}  // namespace Velmora::Platform
