#include "platform/spline/spline.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

namespace {

// A segment's cubic at t: a + t (b + t (c + t d)), the one expression every query uses.
[[gnu::always_inline]] inline Vector3 CubicAt(const Vector3* c, float t) { return c[0] + t * (c[1] + t * (c[2] + t * c[3])); }

float MaxAbs(const Vector3& v) { return std::max(std::max(std::fabs(v.x), std::fabs(v.y)), std::fabs(v.z)); }

// Four floats worked on at once; each lane's figures are those of the scalar operations.
using Lanes = float __attribute__((vector_size(16)));

using LaneFlags = int __attribute__((vector_size(16)));  // a comparison of Lanes: all bits or none a lane
constexpr size_t LaneCount = sizeof(Lanes) / sizeof(float);

Lanes Splat(float v) { return Lanes{v, v, v, v}; }
Lanes LoadLanes(const float* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
void StoreLanes(float* to, Lanes v) { std::memcpy(to, &v, sizeof v); }
// a where `pick` holds, else b.
Lanes Select(LaneFlags pick, Lanes a, Lanes b) { return (Lanes)((pick & (LaneFlags)a) | (~pick & (LaneFlags)b)); }
// Rows r[0..3] become columns: r[j] ends up holding element j of each of the four.
void Transpose(Lanes r[4]) {
    const Lanes a = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5), b = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
    const Lanes c = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7), d = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
    r[0] = __builtin_shufflevector(a, b, 0, 1, 4, 5);
    r[1] = __builtin_shufflevector(a, b, 2, 3, 6, 7);
    r[2] = __builtin_shufflevector(c, d, 0, 1, 4, 5);
    r[3] = __builtin_shufflevector(c, d, 2, 3, 6, 7);
}
// glm::min and glm::max, lane by lane.
Lanes MinLanes(Lanes a, Lanes b) { return Select(b < a, b, a); }
Lanes MaxLanes(Lanes a, Lanes b) { return Select(a < b, b, a); }

}  // namespace

void Spline::SetNodes(std::vector<Ref<Transform>> nodes) {
    _nodes = std::move(nodes);
    _built = false;
}

void Spline::AddNode(Transform& node) {
    _nodes.emplace_back(node);
    _built = false;
}

// The index counts destroyed nodes too, so it need not match a point of the curve, and the result
// is null for a node that is gone.
Transform* Spline::GetNode(int index) const {
    if (index < 0 || index >= NodeCount())
        throw std::out_of_range("Spline '" + GetGameObject().Name() + "': node " + std::to_string(index) +
                                " is out of range (it has " + std::to_string(NodeCount()) + ")");
    return _nodes[static_cast<size_t>(index)].Get();
}

void Spline::SetSamplesPerSegment(int samples) {
    if (samples < 1)
        throw std::invalid_argument("Spline '" + GetGameObject().Name() + "': samples per segment must be at least 1, got " +
                                    std::to_string(samples));
    _samplesPerSegment = samples;
    // A new resolution moves no node, so NodesMoved() could not notice it; this flag is what gets
    // the table rebuilt.
    _built = false;
}

// Compares live nodes with the keys of the last rebuild, in order and without tolerance. A node's
// own rotation or scale is ignored, because it does not shift the curve.
bool Spline::NodesMoved() const {
    size_t live = 0;
    for (const auto& ref : _nodes) {
        const Transform* node = ref.Get();
        if (!node) continue;
        if (live >= _keys.size()) return true;
        const NodeKey& key = _keys[live++];
        if (key.parent != node->Parent() || key.local != node->LocalPosition()) return true;
    }
    // Catches nodes lost at the end of the list: with 4 keys and the last node destroyed, the
    // first three match and live stops at 3.
    if (live != _keys.size()) return true;
    // Reached only when each live node still has its recorded parent, so the cached parent
    // pointers are current and may be dereferenced.
    for (size_t i = 0; i < _parents.size(); ++i)
        if (_parents[i]->LocalToWorldMatrix() != _parentMatrices[i]) return true;
    return false;
}

void Spline::EnsureFresh() const {
    if (!_built || NodesMoved()) Rebuild();
}

void Spline::Rebuild() const {
    _keys.clear();
    _parents.clear();
    _parentMatrices.clear();
    _points.clear();
    for (const auto& ref : _nodes) {
        const Transform* node = ref.Get();
        if (!node) continue;
        const Transform* parent = node->Parent();
        _keys.push_back({parent, node->LocalPosition()});
        if (!parent) {
            _points.push_back(node->LocalPosition());
            continue;
        }
        size_t pi = 0;
        while (pi < _parents.size() && _parents[pi] != parent) ++pi;
        if (pi == _parents.size()) {
            _parents.push_back(parent);
            _parentMatrices.push_back(parent->LocalToWorldMatrix());
        }
        _points.push_back(Vector3(_parentMatrices[pi] * glm::vec4(node->LocalPosition(), 1.0f)));
    }
    if (_points.empty())
        throw std::logic_error("Spline '" + GetGameObject().Name() + "' has no live nodes to run through");

    const int segments = SegmentCount();
    _coeffs.resize(static_cast<size_t>(std::max(segments, 0)) * 4);
    const auto& P = _points;
    const int n = static_cast<int>(P.size());
    for (int i = 0; i < segments; ++i) {
        const Vector3 p1 = P[static_cast<size_t>(i)];
        const Vector3 p2 = P[static_cast<size_t>(i + 1)];
        const Vector3 p0 = i > 0 ? P[static_cast<size_t>(i - 1)] : 2.0f * p1 - p2;
        const Vector3 p3 = i + 2 < n ? P[static_cast<size_t>(i + 2)] : 2.0f * p2 - p1;
        Vector3* c = &_coeffs[static_cast<size_t>(i) * 4];
        c[0] = p1;
        c[1] = 0.5f * (p2 - p0);
        c[2] = 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3);
        c[3] = 0.5f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3);
    }

    const int R = _samplesPerSegment;
    const size_t count = static_cast<size_t>(std::max(segments, 0)) * static_cast<size_t>(R) + 1;
    _tableCount = count;
    // Room past the end for the whole-vector reads and writes below and in the search.
    const size_t padded = count + 2 * LaneCount;
    for (auto* column : {&_tableX, &_tableY, &_tableZ, &_stepVectorX, &_stepVectorY, &_stepVectorZ, &_stepLength2})
        if (column->size() != padded) column->assign(padded, 0.0f);
    EnsureTableT(count);
    float* const table[3] = {_tableX.data(), _tableY.data(), _tableZ.data()};
    if (segments <= 0)
        for (int k = 0; k < 3; ++k) table[k][0] = _points.front()[k];
    for (int i = 0; i < segments; ++i) {
        const Vector3* c = &_coeffs[static_cast<size_t>(i) * 4];
        const size_t first = static_cast<size_t>(i) * static_cast<size_t>(R);
        // The last segment also gives the curve's end point, at t = 1. A block that runs
        // past the segment writes the next one's first samples, which it then rewrites.
        const size_t samples = static_cast<size_t>(i + 1 < segments ? R : R + 1);
        // Lane by lane CubicAt at each sample's t, coordinate by coordinate: the point
        // PointAt gives at k / R.
        for (int k = 0; k < 3; ++k) {
            const Lanes a = Splat(c[0][k]), b = Splat(c[1][k]), cc = Splat(c[2][k]), d = Splat(c[3][k]);
            for (size_t r = 0; r < samples; r += LaneCount) {
                const Lanes t = LoadLanes(&_tableT[first + r]);
                StoreLanes(&table[k][first + r], a + t * (b + t * (cc + t * d)));
            }
        }
    }

    // Each table step's vector and squared length (glm::dot's order), a few at a time;
    // the padding past the last step holds figures nobody reads.
    const size_t steps = count - 1;
    for (size_t k = 0; k < steps; k += LaneCount) {
        const Lanes vx = LoadLanes(&_tableX[k + 1]) - LoadLanes(&_tableX[k]);
        const Lanes vy = LoadLanes(&_tableY[k + 1]) - LoadLanes(&_tableY[k]);
        const Lanes vz = LoadLanes(&_tableZ[k + 1]) - LoadLanes(&_tableZ[k]);
        StoreLanes(&_stepVectorX[k], vx);
        StoreLanes(&_stepVectorY[k], vy);
        StoreLanes(&_stepVectorZ[k], vz);
        StoreLanes(&_stepLength2[k], (vx * vx + vy * vy) + vz * vz);
    }

    // Each segment's bounding sphere: the centre of the box round its R + 1 samples and
    // the largest distance from it. Minima and maxima come out the same in any order.
    _segmentCentre.resize(static_cast<size_t>(std::max(segments, 0)));
    _segmentRadius.resize(static_cast<size_t>(std::max(segments, 0)));
    const size_t span = static_cast<size_t>(R) + 1;
    const size_t whole = span - span % LaneCount;  // samples taken a vector at a time
    for (int i = 0; i < segments; ++i) {
        const size_t first = static_cast<size_t>(i) * static_cast<size_t>(R);
        Vector3 lo = TablePoint(first), hi = lo;
        if (whole > 0) {
            Lanes lanesLo[3], lanesHi[3];
            for (int k = 0; k < 3; ++k) lanesLo[k] = lanesHi[k] = LoadLanes(&table[k][first]);
            for (size_t r = LaneCount; r < whole; r += LaneCount)
                for (int k = 0; k < 3; ++k) {
                    const Lanes v = LoadLanes(&table[k][first + r]);
                    lanesLo[k] = MinLanes(lanesLo[k], v);
                    lanesHi[k] = MaxLanes(lanesHi[k], v);
                }
            for (size_t l = 0; l < LaneCount; ++l)
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], lanesLo[k][l]);
                    hi[k] = std::max(hi[k], lanesHi[k][l]);
                }
        }
        for (size_t r = whole; r < span; ++r) {
            lo = glm::min(lo, TablePoint(first + r));
            hi = glm::max(hi, TablePoint(first + r));
        }
        const Vector3 centre = 0.5f * (lo + hi);
        float r2 = 0;
        if (whole > 0) {
            const Lanes cx = Splat(centre.x), cy = Splat(centre.y), cz = Splat(centre.z);
            Lanes far = Splat(0.0f);
            for (size_t r = 0; r < whole; r += LaneCount) {
                const Lanes dx = LoadLanes(&_tableX[first + r]) - cx;
                const Lanes dy = LoadLanes(&_tableY[first + r]) - cy;
                const Lanes dz = LoadLanes(&_tableZ[first + r]) - cz;
                far = MaxLanes(far, (dx * dx + dy * dy) + dz * dz);
            }
            for (size_t l = 0; l < LaneCount; ++l) r2 = std::max(r2, far[l]);
        }
        for (size_t r = whole; r < span; ++r) {
            const Vector3 d = TablePoint(first + r) - centre;
            r2 = std::max(r2, glm::dot(d, d));
        }
        _segmentCentre[static_cast<size_t>(i)] = centre;
        _segmentRadius[static_cast<size_t>(i)] = std::sqrt(r2);
    }
    _maxSegmentRadius = 0;
    _centresAlongZ = true;
    for (int i = 0; i < segments; ++i) {
        _maxSegmentRadius = std::max(_maxSegmentRadius, _segmentRadius[static_cast<size_t>(i)]);
        if (i > 0 && !(_segmentCentre[static_cast<size_t>(i - 1)].z <= _segmentCentre[static_cast<size_t>(i)].z))
            _centresAlongZ = false;
    }
    if (!std::isfinite(_maxSegmentRadius)) _centresAlongZ = false;
    // The lengths along the curve and the cone round its end wait for a query that needs
    // them: the chain's positions-only run seldom does, and the nodes move every step.
    _distancesBuilt = false;
    _endConeBuilt = false;
    _built = true;
}

void Spline::EnsureTableT(size_t count) const {
    const int segments = SegmentCount();
    if (_tableTSegments == segments && _tableTSamples == _samplesPerSegment && _tableT.size() == count + 2 * LaneCount) return;
    const int R = _samplesPerSegment;
    _tableT.assign(count + 2 * LaneCount, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const size_t first = static_cast<size_t>(i) * static_cast<size_t>(R);
        const int samples = i + 1 < segments ? R : R + 1;
        for (int r = 0; r < samples; ++r) {
            const size_t k = first + static_cast<size_t>(r);
            // Worked out as PointAt works out t at u = k / R.
            const double u = static_cast<double>(k) / R;
            _tableT[k] = static_cast<float>(u - i);
        }
    }
    _tableTSegments = segments;
    _tableTSamples = R;
}

void Spline::EnsureDistances() const {
    if (_distancesBuilt) return;
    // Lengths of the table polyline's steps: the same sums as glm::length of each step.
    _tableDistance.resize(_tableCount);
    double along = 0;
    _tableDistance[0] = 0;
    for (size_t k = 1; k < _tableCount; ++k) {
        along += std::sqrt(_stepLength2[k - 1]);
        _tableDistance[k] = along;
    }
    _distancesBuilt = true;
}

void Spline::BuildEndCone() const {
    _endConeBuilt = true;
    _endCone = false;
    const int segments = SegmentCount();
    if (segments <= 0 || _tableCount < 2) return;
    const Vector3 end = TablePoint(_tableCount - 1);
    const Vector3 chord = end - TablePoint(0);
    if (!(glm::dot(chord, chord) > 1e-12f)) return;
    _endAxis = glm::normalize(chord);
    float slope = 0, depth = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k + 1 < _tableCount; ++k) {
        const Vector3 d = TablePoint(k) - end;
        const float behind = -glm::dot(d, _endAxis);
        if (!(behind > 0)) return;  // the curve comes level with E or passes it
        const float side = std::sqrt(std::max(0.0f, glm::dot(d, d) - behind * behind));
        slope = std::max(slope, side / behind);
        depth = std::min(depth, behind);
    }
    if (!std::isfinite(slope)) return;
    // Widened a little for the rounding of the figures themselves.
    _endConeSlope = slope * 1.001f + 1e-6f;
    _endConeDepth = depth;
    _endScale = std::max(MaxAbs(end), 1.0f);
    // The derivative the refinement evaluates at the last point, by the same expression.
    const Vector3* c = &_coeffs[static_cast<size_t>(segments - 1) * 4];
    const float t = 1.0f;
    _endDerivative = c[1] + t * (2.0f * c[2] + 3.0f * t * c[3]);
    _endCone = true;
}

bool Spline::ProjectsOntoEnd(const Vector3& p) const {
    if (!_endConeBuilt) BuildEndCone();
    if (!_endCone) return false;
    const Vector3 end = TablePoint(_tableCount - 1);
    const Vector3 v = p - end;
    const float along = glm::dot(v, _endAxis);
    const float side = std::sqrt(std::max(0.0f, glm::dot(v, v) - along * along));
    // Every other point of the table polyline is then further from p than E is, by at
    // least 2 * depth * gap in squared distance; the margin asked for dwarfs the rounding
    // of the search's own squared distances at these coordinates.
    const float gap = along - _endConeSlope * side;
    const float scale = std::max(MaxAbs(p), _endScale);
    const float rounding = 1e-5f * scale * (std::sqrt(glm::dot(v, v)) + 1.0f);
    if (!(2.0f * _endConeDepth * gap > rounding)) return false;
    // And the refinement must stay at the end: the curve runs towards p there.
    const Vector3 diff = end - p;
    const double f = glm::dot(diff, _endDerivative);
    return f <= 0;
}

Vector3 Spline::PointAt(double u) const {
    const int segments = SegmentCount();
    if (segments <= 0) return _points.front();
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    return CubicAt(&_coeffs[static_cast<size_t>(i) * 4], t);
}

Vector3 Spline::TangentAt(double u) const {
    const int segments = SegmentCount();
    if (segments <= 0) return Math::Forward;
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    const Vector3* c = &_coeffs[static_cast<size_t>(i) * 4];
    return c[1] + t * (2.0f * c[2] + 3.0f * t * c[3]);
}

double Spline::ParamToDistance(double u) const {
    if (_tableCount < 2) return 0;
    const double x = u * _samplesPerSegment;
    const size_t last = _tableCount - 2;
    const size_t k = static_cast<size_t>(std::clamp(std::floor(x), 0.0, static_cast<double>(last)));
    const double f = std::clamp(x - static_cast<double>(k), 0.0, 1.0);
    return _tableDistance[k] + f * (_tableDistance[k + 1] - _tableDistance[k]);
}

double Spline::DistanceToParam(double distance) const {
    if (_tableCount < 2) return 0;
    if (distance <= 0) return 0;
    if (distance >= _tableDistance.back()) return SegmentCount();
    const auto it = std::upper_bound(_tableDistance.begin(), _tableDistance.end(), distance);
    const size_t k = static_cast<size_t>(it - _tableDistance.begin()) - 1;
    const double span = _tableDistance[k + 1] - _tableDistance[k];
    const double f = span > 0 ? (distance - _tableDistance[k]) / span : 0.0;
    return (static_cast<double>(k) + f) / _samplesPerSegment;
}

void Spline::Fill(double u, SplineSample& out) const {
    EnsureDistances();
    out.position = PointAt(u);
    Vector3 tangent = TangentAt(u);
    if (glm::dot(tangent, tangent) < 1e-12f) {
        // Two nodes on top of each other: take the way the curve runs nearby instead.
        const double step = 1.0 / _samplesPerSegment;
        tangent = PointAt(std::min(u + step, static_cast<double>(std::max(SegmentCount(), 0)))) - PointAt(std::max(u - step, 0.0));
    }
    out.forward = glm::dot(tangent, tangent) < 1e-12f ? Math::Forward : glm::normalize(tangent);
    Vector3 up = Math::Up - out.forward * glm::dot(Math::Up, out.forward);
    if (glm::dot(up, up) < 1e-10f) up = glm::cross(out.forward, Math::Right);
    out.up = glm::normalize(up);
    out.right = glm::cross(out.up, out.forward);
    const double length = _tableDistance.empty() ? 0.0 : _tableDistance.back();
    out.percent = length > 0 ? std::clamp(ParamToDistance(u) / length, 0.0, 1.0) : 0.0;
}

void Spline::RefineOnCurve(std::span<Refinement> lanes) const {
    // Newton on d/du |C(u) - p|² = 0, kept inside the table interval the polyline chose.
    // Far down the track the rounding of the coordinates keeps most lanes from settling,
    // so each takes all its steps: the lanes' steps are independent and are taken side by
    // side, four lanes to a vector and two vectors whose steps interleave, every lane's
    // figures the ones it would get alone.
    constexpr size_t Groups = RefineLanes / LaneCount;
    static_assert(Groups * LaneCount == RefineLanes);
    const size_t n = std::min(lanes.size(), RefineLanes);
    const size_t groups = (n + LaneCount - 1) / LaneCount;
    const int segments = SegmentCount();
    double u[RefineLanes];
    Vector3 atU0[RefineLanes];  // PointAt(u0): the first step works it out
    bool moving[RefineLanes];
    for (size_t l = 0; l < n; ++l) {
        u[l] = lanes[l].u0;
        atU0[l] = Vector3(0, 0, 0);
        moving[l] = true;
    }
    // Each lane's segment and t, as one alone works them out; the cubic and its
    // derivatives then run in the lanes of a vector, component by component in the order
    // glm's vector operations take. A lane that is idle or settled reads a segment too
    // (an idle one the first lane's), for figures nobody reads.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const float* coefficients = &_coeffs[0].x;  // a segment's 12 floats: a, b, c, d, each x y z
    Lanes q[Groups][3];
    for (size_t g = 0; g < Groups; ++g)
        for (int k = 0; k < 3; ++k) q[g][k] = Splat(0.0f);
    for (size_t l = 0; l < n; ++l)
        for (int k = 0; k < 3; ++k) q[l / LaneCount][k][l % LaneCount] = lanes[l].p[k];
    // Each lane's segment and t at u (as PointAt works them out), group by group:
    // column f of group g holds float f of each of its lanes' segments (coefficient f / 3,
    // coordinate f % 3): a lone lane's floats spread to all lanes, more lanes' floats as
    // three blocks of four rows, each block turned into four columns.
    float at[RefineLanes];
    const float* segment[RefineLanes];
    Lanes columns[Groups][12];
    auto gather = [&] {
        for (size_t l = 0; l < n; ++l) {
            const int i = std::clamp(static_cast<int>(std::floor(u[l])), 0, segments - 1);
            at[l] = static_cast<float>(std::clamp(u[l] - i, 0.0, 1.0));
            segment[l] = coefficients + static_cast<size_t>(i) * 12;
        }
        for (size_t l = n; l < groups * LaneCount; ++l) {
            at[l] = at[0];
            segment[l] = segment[0];
        }
        for (size_t g = 0; g < groups; ++g) {
            if (n == 1) {
                for (int f = 0; f < 12; ++f) columns[g][f] = Splat(segment[0][f]);
                continue;
            }
            for (int block = 0; block < 3; ++block) {
                Lanes* rows = &columns[g][4 * block];
                for (size_t l = 0; l < LaneCount; ++l) rows[l] = LoadLanes(segment[g * LaneCount + l] + 4 * block);
                Transpose(rows);
            }
        }
    };
    auto times = [&](size_t g) {
        const size_t l0 = g * LaneCount;
        return Lanes{at[l0], at[l0 + 1], at[l0 + 2], at[l0 + 3]};
    };
    for (int iter = 0; iter < 4 && std::find(moving, moving + n, true) != moving + n; ++iter) {
        gather();
        Lanes slope[Groups], curvature[Groups], pos[Groups][3];
        for (size_t g = 0; g < groups; ++g) {
            const Lanes t = times(g);
            const Lanes* c0 = &columns[g][0];
            const Lanes* c1 = &columns[g][3];
            const Lanes* c2 = &columns[g][6];
            const Lanes* c3 = &columns[g][9];
            const Lanes t3 = 3.0f * t, t6 = 6.0f * t;
            Lanes d1[3], d2[3], diff[3];
            for (int k = 0; k < 3; ++k) {
                pos[g][k] = c0[k] + t * (c1[k] + t * (c2[k] + t * c3[k]));
                const Lanes twoC2 = 2.0f * c2[k];
                d1[k] = c1[k] + t * (twoC2 + t3 * c3[k]);
                d2[k] = twoC2 + t6 * c3[k];
                diff[k] = pos[g][k] - q[g][k];
            }
            slope[g] = (diff[0] * d1[0] + diff[1] * d1[1]) + diff[2] * d1[2];
            curvature[g] = ((d1[0] * d1[0] + d1[1] * d1[1]) + d1[2] * d1[2]) + ((diff[0] * d2[0] + diff[1] * d2[1]) + diff[2] * d2[2]);
        }
        for (size_t l = 0; l < n; ++l) {
            if (!moving[l]) continue;
            const size_t g = l / LaneCount, v = l % LaneCount;
            if (iter == 0) atU0[l] = Vector3(pos[g][0][v], pos[g][1][v], pos[g][2][v]);
            const double f = slope[g][v];
            const double df = curvature[g][v];
            if (df <= 1e-12) {
                moving[l] = false;
                continue;
            }
            const double next = std::clamp(u[l] - f / df, lanes[l].lo, lanes[l].hi);
            if (std::fabs(next - u[l]) < 1e-9) moving[l] = false;
            u[l] = next;
        }
    }
    // Each lane's point at its answer, PointAt's figures worked out for all lanes at once.
    Lanes end[Groups][3];
    bool anyMoved = false;
    for (size_t l = 0; l < n; ++l) anyMoved |= u[l] != lanes[l].u0;
    if (anyMoved) {
        gather();
        for (size_t g = 0; g < groups; ++g) {
            const Lanes t = times(g);
            const Lanes* c = columns[g];
            for (int k = 0; k < 3; ++k) end[g][k] = c[k] + t * (c[3 + k] + t * (c[6 + k] + t * c[9 + k]));
        }
    }
    for (size_t l = 0; l < n; ++l) {
        Refinement& r = lanes[l];
        if (u[l] == r.u0) {
            r.u = u[l];
            r.position = atU0[l];
            continue;
        }
        const size_t g = l / LaneCount, v = l % LaneCount;
        const Vector3 atU(end[g][0][v], end[g][1][v], end[g][2][v]);
        const Vector3 a = atU0[l] - r.p;
        const Vector3 b = atU - r.p;
        if (glm::dot(b, b) <= glm::dot(a, a)) {
            r.u = u[l];
            r.position = atU;
        } else {
            r.u = r.u0;
            r.position = atU0[l];
        }
    }
}

SplineSample Spline::Evaluate(double percent) const {
    SplineSample s;
    Evaluate(percent, s);
    return s;
}

void Spline::Evaluate(double percent, SplineSample& out) const {
    EnsureFresh();
    EnsureDistances();
    const double p = std::clamp(percent, 0.0, 1.0);
    Fill(DistanceToParam(p * _tableDistance.back()), out);
}

SplineSample Spline::Project(const Vector3& position) const {
    SplineSample s;
    Project(position, s);
    return s;
}

void Spline::Project(const Vector3& p, SplineSample& out) const {
    EnsureFresh();
    ProjectFrom(p, NearestCentreSegment(p), out);
}

template <typename Emit>
void Spline::Run(std::span<const Vector3> positions, Emit&& emit) const {
    if (positions.empty()) return;
    EnsureFresh();
    const int segments = SegmentCount();
    if (segments <= 0) {
        for (size_t i = 0; i < positions.size(); ++i) emit(i, 0.0, _points.front(), SIZE_MAX);
        return;
    }
    int segment = NearestCentreSegment(positions[0]);
    Window window;  // the segments near the slot before along z
    size_t end = SIZE_MAX;  // the slot that got the curve's last point by a search
    Vector3 endPosition{0, 0, 0};
    // Searched slots wait here for their refinement, a few lanes at a time.
    Refinement lanes[RefineLanes];
    size_t laneSlot[RefineLanes];
    size_t waiting = 0;
    auto refine = [&] {
        RefineOnCurve(std::span(lanes, waiting));
        for (size_t l = 0; l < waiting; ++l) {
            const size_t i = laneSlot[l];
            emit(i, lanes[l].u, lanes[l].position, SIZE_MAX);
            if (end == SIZE_MAX && lanes[l].position == TablePoint(_tableCount - 1) && ProjectsOntoEnd(positions[i])) {
                end = i;
                endPosition = lanes[l].position;
            }
        }
        waiting = 0;
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        // Slots past the end of the curve (a long chain piles up there) all get its last
        // point: the search would find it, so it is not run.
        if (end != SIZE_MAX && ProjectsOntoEnd(positions[i])) {
            emit(i, static_cast<double>(segments), endPosition, end);
            segment = segments - 1;
            continue;
        }
        Nearest(positions[i], segment, lanes[waiting], segment, window);
        laneSlot[waiting++] = i;
        if (waiting == RefineLanes) refine();
    }
    refine();
}

void Spline::ProjectRun(std::span<const Vector3> positions, std::span<SplineSample> out) const {
    if (out.size() < positions.size())
        throw std::invalid_argument("Spline '" + GetGameObject().Name() + "': " + std::to_string(positions.size()) +
                                    " positions to project but room for " + std::to_string(out.size()) + " results");
    Run(positions, [&](size_t i, double u, const Vector3&, size_t end) {
        if (end != SIZE_MAX)
            out[i] = out[end];
        else
            Fill(u, out[i]);
    });
}

void Spline::ProjectRunPositions(std::span<const Vector3> positions, std::span<Vector3> out) const {
    if (out.size() < positions.size())
        throw std::invalid_argument("Spline '" + GetGameObject().Name() + "': " + std::to_string(positions.size()) +
                                    " positions to project but room for " + std::to_string(out.size()) + " results");
    Run(positions, [&](size_t i, double, const Vector3& position, size_t) { out[i] = position; });
}

int Spline::NearestCentreSegment(const Vector3& p) const {
    int first = 0;
    float firstDistance = std::numeric_limits<float>::infinity();
    const int segments = SegmentCount();
    for (int i = 0; i < segments; ++i) {
        const Vector3 d = p - _segmentCentre[static_cast<size_t>(i)];
        if (const float d2 = glm::dot(d, d); d2 < firstDistance) {
            firstDistance = d2;
            first = i;
        }
    }
    return first;
}

int Spline::ProjectFrom(const Vector3& p, int first, SplineSample& out) const {
    const int segments = SegmentCount();
    if (segments <= 0) {
        Fill(0, out);
        return 0;
    }
    first = std::clamp(first, 0, segments - 1);
    Refinement r;
    int segment;
    Window window;
    Nearest(p, first, r, segment, window);
    RefineOnCurve(std::span(&r, 1));
    Fill(r.u, out);
    return segment;
}

void Spline::Nearest(const Vector3& p, int first, Refinement& found, int& segment, Window& window) const {
    const int segments = SegmentCount();
    first = std::clamp(first, 0, segments - 1);
    const size_t R = static_cast<size_t>(_samplesPerSegment);
    float best = std::numeric_limits<float>::infinity();
    size_t bestK = 0;
    float bestT = 0;
    // Measures every table step of segment i, four at a time, and keeps the first nearest
    // in step order. Lane by lane the figures are those of the scalar expression
    //   t = |ab|² > 0 ? clamp(dot(p - a, ab) / |ab|², 0, 1) : 0,  d = |a + ab t - p|²
    // (a zero-length step divides by 1 instead and is given t = 0).
    const Lanes px = Splat(p.x), py = Splat(p.y), pz = Splat(p.z);
    const Lanes zero = Splat(0.0f), one = Splat(1.0f);
    auto scan = [&](int i) {
        const size_t start = static_cast<size_t>(i) * R, end = start + R;
        for (size_t block = start; block < end; block += LaneCount) {
            const Lanes ax = LoadLanes(&_tableX[block]), ay = LoadLanes(&_tableY[block]), az = LoadLanes(&_tableZ[block]);
            const Lanes vx = LoadLanes(&_stepVectorX[block]), vy = LoadLanes(&_stepVectorY[block]), vz = LoadLanes(&_stepVectorZ[block]);
            const Lanes len2 = LoadLanes(&_stepLength2[block]);
            const Lanes along = ((px - ax) * vx + (py - ay) * vy) + (pz - az) * vz;
            const LaneFlags hasLength = len2 > zero;
            const Lanes q = along / Select(hasLength, len2, one);
            const Lanes t = Select(hasLength, Select(q < zero, zero, Select(one < q, one, q)), zero);
            const Lanes dx = (ax + vx * t) - px, dy = (ay + vy * t) - py, dz = (az + vz * t) - pz;
            const Lanes d = (dx * dx + dy * dy) + dz * dz;
            const size_t lanes = std::min(LaneCount, end - block);
            for (size_t l = 0; l < lanes; ++l)
                if (d[l] < best) {
                    best = d[l];
                    bestK = block + l;
                    bestT = t[l];
                }
        }
    };
    // A good first segment (the nearest centre, or the neighbour's) makes the sphere test
    // below prune nearly all the others; the test needs no square root per segment.
    scan(first);
    float reach = std::sqrt(best);
    // Segments whose centre lies at least reach + the largest radius away along z fail
    // the sphere test below (the squared distance is at least the squared z gap, in float
    // as in exact figures, and reach only shrinks), so when the centres run along z in
    // order only the run of segments near p's z needs the test.
    int from = 0, to = segments;
    if (_centresAlongZ) {
        const float w = reach + _maxSegmentRadius;
        auto behind = [&](int i) { return p.z - _segmentCentre[static_cast<size_t>(i)].z >= w; };
        auto notAhead = [&](int i) { return p.z - _segmentCentre[static_cast<size_t>(i)].z > -w; };
        // Along the centres each test holds up to some segment and fails from there on, so
        // walking from the last search's bounds (the slot before, a little further back)
        // finds the very bounds a binary search finds, in a step or two.
        from = std::clamp(window.from, 0, segments);
        while (from > 0 && !behind(from - 1)) --from;
        while (from < segments && behind(from)) ++from;
        to = std::clamp(window.to, from, segments);
        while (to > from && !notAhead(to - 1)) --to;
        while (to < segments && notAhead(to)) ++to;
        window = {from, to};
    }
    for (int i = from; i < to; ++i) {
        if (i == first) continue;
        const Vector3 d = p - _segmentCentre[static_cast<size_t>(i)];
        const float within = reach + _segmentRadius[static_cast<size_t>(i)];
        if (glm::dot(d, d) < within * within) {
            scan(i);
            reach = std::sqrt(best);
        }
    }

    found.p = p;
    found.u0 = (static_cast<double>(bestK) + bestT) / static_cast<double>(R);
    found.lo = std::max(0.0, (static_cast<double>(bestK) - 1.0) / static_cast<double>(R));
    found.hi = std::min(static_cast<double>(segments), (static_cast<double>(bestK) + 2.0) / static_cast<double>(R));
    segment = static_cast<int>(bestK / R);
}

double Spline::Length() const {
    EnsureFresh();
    EnsureDistances();
    return _tableDistance.back();
}

double Spline::PercentToDistance(double percent) const { return std::clamp(percent, 0.0, 1.0) * Length(); }

double Spline::DistanceToPercent(double distance) const {
    const double length = Length();
    return length > 0 ? std::clamp(distance / length, 0.0, 1.0) : 0.0;
}

// Works in length, with both the start and the result clamped. On a curve 20 long, moving -15 from
// 0.5 gives 10 - 15 = -5, which becomes 0.
double Spline::Travel(double fromPercent, double distance) const {
    return DistanceToPercent(PercentToDistance(fromPercent) + distance);
}

}  // namespace Velmora::Platform
