#include "platform/app/random.h"
#include "platform/scene/scene_system.h"
#include "platform/spline/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Velmora::Platform;

namespace {

// A chain-like spline: 20 nodes 2 units apart along +z under one parent, bent sideways.
struct ChainSpline {
    // Declared first because the object and its spline are created inside this scene system and
    // held here only by reference.
    SceneSystem scenes;
    GameObject& object = GameObject::Create(scenes.ActiveScene(), "PlayerSpline");
    Spline& spline = object.AddComponent<Spline>();
    // Kept in the order the nodes were added, so an index here is also the node's place along the
    // curve.
    std::vector<Transform*> nodes;

    explicit ChainSpline(int count = 20) {
        for (int i = 0; i < count; ++i) {
            GameObject& node = GameObject::Create(object.GetTransform(), "Node" + std::to_string(i));
            // Node i sits at x = 1.5 sin(0.7i) and z = 2i. Node 1 is at about (0.97, 0, 2), and
            // the last of 20 nodes is at z 38.
            node.GetTransform().SetLocalPosition({std::sin(i * 0.7f) * 1.5f, 0, 2.0f * i});
            nodes.push_back(&node.GetTransform());
            spline.AddNode(node.GetTransform());
        }
    }
};

// The curve by its definition (uniform Catmull-Rom, mirrored end points), sampled densely.
struct BruteForce {
    // Stored in order along the curve, so adding up the gaps between neighbours also gives its
    // length.
    std::vector<Vector3> points;
    explicit BruteForce(const std::vector<Transform*>& nodes, int perSegment = 4000) {
        std::vector<Vector3> p;
        for (auto* n : nodes) p.push_back(n->Position());
        const size_t n = p.size();
        // Writing i + 1 < n keeps the unsigned count from wrapping when there are no nodes. With
        // fewer than two nodes no points are made, and Nearest returns infinity.
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vector3 p1 = p[i], p2 = p[i + 1];
            // At an end the missing neighbour is mirrored through the end node. With p1 at z 0 and
            // p2 at z 2, p0 becomes z -2, and the curve leaves p1 heading straight for p2.
            const Vector3 p0 = i > 0 ? p[i - 1] : 2.0f * p1 - p2;
            const Vector3 p3 = i + 2 < n ? p[i + 2] : 2.0f * p2 - p1;
            // Both ends are included, so an inner node appears twice, once for each segment it
            // joins. The gap between the two copies adds practically nothing to a length sum.
            for (int s = 0; s <= perSegment; ++s) {
                const float t = static_cast<float>(s) / perSegment;
                const float t2 = t * t, t3 = t2 * t;
                // At t = 0 this reduces to p1. At t = 1 the weights of p0, p1 and p3 cancel and
                // leave p2, so the curve passes through its nodes.
                points.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                         (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
            }
        }
    }
    // Measures to the sampled points and not to the lines between them, so the result can come out
    // slightly too large. At 4,000 samples over a segment roughly 2 units long, the gaps are about
    // 0.0005 units.
    float Nearest(const Vector3& q) const {
        float best = std::numeric_limits<float>::infinity();
        for (const auto& p : points) best = std::min(best, glm::length(p - q));
        return best;
    }
};

// The tolerance bounds the straight-line distance between the points, not each coordinate on its
// own.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_LT(glm::length(a - b), tol) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}

}  // namespace

TEST(SplineNearestPoint, BeyondEitherEndProjectsOntoThatEnd) {
    ChainSpline c;
    const Vector3 first = c.nodes.front()->Position();
    const Vector3 last = c.nodes.back()->Position();
    // Some queries lie straight ahead of an end and others are shifted sideways as well. Both
    // kinds must land on the end node, since the curve is not extended beyond it.
    const struct { Vector3 query; Vector3 expected; double percent; } cases[] = {
        {last + Vector3{0, 0, 30}, last, 1.0},
        {last + Vector3{3, 1, 5}, last, 1.0},
        {first + Vector3{0, 0, -12}, first, 0.0},
        {first + Vector3{-2, 0, -4}, first, 0.0},
    };
    for (const auto& k : cases) {
        const SplineSample s = c.spline.Project(k.query);
        ExpectNear(s.position, k.expected, 1e-4f, "projected point");
        EXPECT_NEAR(s.percent, k.percent, 1e-9) << k.query.z;
    }
}

// Tolerance: with 16 samples a segment, the nearest distance found is within 1e-3 units of
// the one found by 4,000-sample brute force, over points up to 6 units off the curve.
TEST(SplineNearestPoint, AgreesWithDenseBruteForceOnRandomPoints) {
    ChainSpline c;
    const BruteForce brute(c.nodes);
    // A fixed seed repeats the same queries on each run, so the index in a failure message leads
    // back to the same point.
    Random random(20240611);
    constexpr float Tolerance = 1e-3f;
    for (int i = 0; i < 400; ++i) {
        // The curve covers z 0 to 38 and stays near x -1.5 to 1.5, so this box also yields queries
        // well to its sides and beyond both ends.
        const Vector3 q{random.Range(-6.0f, 6.0f), random.Range(-2.0f, 2.0f), random.Range(-4.0f, 42.0f)};
        const SplineSample s = c.spline.Project(q);
        const float ours = glm::length(s.position - q);
        const float truth = brute.Nearest(q);
        EXPECT_NEAR(ours, truth, Tolerance) << "query " << i << " at (" << q.x << ", " << q.y << ", " << q.z << ")";
        // The answer lies on the curve itself, where its percent says.
        ExpectNear(c.spline.Evaluate(s.percent).position, s.position, 1e-3f, "evaluate at projected percent");
    }
}

// A chain's slots are projected as one run, each search starting from the previous
// slot's segment. The run must give what a separate search per point gives, and stay on
// the nearest point when the slots jump around, run backwards or leave the curve.
TEST(SplineNearestPoint, RunFromTheNeighbourGivesTheSameAnswersAsSeparateSearches) {
    ChainSpline c;
    const BruteForce brute(c.nodes);
    Random random(7);
    struct Run {
        const char* name;
        std::vector<Vector3> points;
    };
    std::vector<Run> runs(4);
    runs[0].name = "slots along the chain";
    // These slots run from z 2 to 61.5. The curve ends at z 38, so the slots after index 72 lie
    // past its end.
    for (int i = 0; i < 120; ++i) runs[0].points.push_back({0.3f, 0, 2.0f + 0.5f * i});
    runs[1].name = "slots backwards";
    // Starts past the far end at z 44 and finishes just before the first node at z -0.5, so each
    // search has to step back from the previous slot's segment.
    for (int i = 0; i < 90; ++i) runs[1].points.push_back({-0.8f, 0.5f, 44.0f - 0.5f * i});
    runs[2].name = "jumps across the curve";
    for (int i = 0; i < 200; ++i)
        runs[2].points.push_back({random.Range(-6.0f, 6.0f), random.Range(-2.0f, 2.0f), random.Range(-4.0f, 42.0f)});
    runs[3].name = "a bend that comes back near an earlier segment";
    // The points swing 6 units to either side while z goes from 28 down to about 12 and back up,
    // passing the same segments twice.
    for (int i = 0; i < 60; ++i) runs[3].points.push_back({6.0f * std::sin(0.2f * i), 0, 20.0f + 8.0f * std::cos(0.1f * i)});
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        // ProjectRun fills a caller-provided buffer, which must hold a sample for each point
        // before the call.
        std::vector<SplineSample> out(run.points.size());
        c.spline.ProjectRun(run.points, out);
        for (size_t i = 0; i < run.points.size(); ++i) {
            const Vector3& q = run.points[i];
            const SplineSample alone = c.spline.Project(q);
            ExpectNear(out[i].position, alone.position, 1e-4f, "run vs single at " + std::to_string(i));
            EXPECT_NEAR(out[i].percent, alone.percent, 1e-4) << i;
            // Checking against brute force as well catches the case where the run and the single
            // search agree on the same wrong point.
            EXPECT_NEAR(glm::length(out[i].position - q), brute.Nearest(q), 1e-3f) << i;
        }
    }
    std::vector<SplineSample> tooFew(1);
    // One output place for 120 points is refused with an exception.
    EXPECT_THROW(c.spline.ProjectRun(runs[0].points, tooFew), std::invalid_argument);
}

// The chain reads only where its slots land. That run passes by table steps that lie too
// far from a slot to hold its nearest point, with a margin for rounding that grows with
// the coordinates: near the origin and far down a track, below the curve as the chain's
// slots are and scattered around it, each point must be the nearest one (against the
// brute force) and exactly the point the full projections give.
TEST(SplineNearestPoint, APositionsOnlyRunGivesThePointsOfTheFullRunBitForBit) {
    const struct {
        const char* name;
        float trackZ;  // where the spline's object stands along the track
    } places[] = {{"near the origin", 0}, {"far down the track", 4000}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        ChainSpline c;
        c.object.GetTransform().SetPosition({0, 1, place.trackZ});
        const BruteForce brute(c.nodes);
        const Vector3 origin = c.object.GetTransform().Position();
        Random random(31);
        struct Run {
            const char* name;
            std::vector<Vector3> points;
        };
        std::vector<Run> runs(4);
        runs[0].name = "chain slots a unit below the curve";
        for (int i = 0; i < 100; ++i) runs[0].points.push_back(origin + Vector3{0.4f, -1, 0.5f * i});
        runs[1].name = "slots weaving sideways";
        for (int i = 0; i < 100; ++i) runs[1].points.push_back(origin + Vector3{3.0f * std::sin(0.3f * i), -1, 0.5f * i});
        runs[2].name = "slots backwards";
        for (int i = 0; i < 80; ++i) runs[2].points.push_back(origin + Vector3{-1, 0.5f, 40.0f - 0.5f * i});
        runs[3].name = "points scattered round the curve";
        for (int i = 0; i < 200; ++i)
            runs[3].points.push_back(origin + Vector3{random.Range(-6.0f, 6.0f), random.Range(-2.0f, 2.0f), random.Range(-4.0f, 42.0f)});
        for (const Run& run : runs) {
            SCOPED_TRACE(run.name);
            std::vector<SplineSample> full(run.points.size());
            std::vector<Vector3> points(run.points.size());
            c.spline.ProjectRun(run.points, full);
            c.spline.ProjectRunPositions(run.points, points);
            for (size_t i = 0; i < run.points.size(); ++i) {
                const Vector3& q = run.points[i];
                ASSERT_EQ(points[i], full[i].position) << "slot " << i;
                ASSERT_EQ(points[i], c.spline.Project(q).position) << "slot " << i;
                EXPECT_NEAR(glm::length(points[i] - q), brute.Nearest(q), 2e-3f) << "slot " << i;
            }
        }
        std::vector<Vector3> tooFew(1);
        EXPECT_THROW(c.spline.ProjectRunPositions(runs[0].points, tooFew), std::invalid_argument);
    }
}

TEST(SplineNearestPoint, FollowsNodesTheGameMoves) {
    ChainSpline c;
    const Vector3 q = c.nodes[10]->Position() + Vector3{4, 0, 0};
    // Measured before the node moves. The check that it exceeds 1 shows that the near-zero
    // distance afterwards comes from the move.
    const float before = glm::length(c.spline.Project(q).position - q);
    // The chain's nodes trail the runner: local x changes, then the whole spline moves.
    c.nodes[10]->SetLocalPosition(c.nodes[10]->LocalPosition() + Vector3{4, 0, 0});
    // The node now sits exactly on q and the curve passes through its nodes. Nothing told the
    // spline about the move, so Project has to notice it by itself.
    EXPECT_LT(glm::length(c.spline.Project(q).position - q), 1e-3f);
    EXPECT_GT(before, 1.0f);
    // Moving the parent shifts the nodes' world positions while their local positions stay the
    // same, so watching local positions alone would miss this change.
    c.object.GetTransform().SetPosition({0, 1, 50});
    ExpectNear(c.spline.Project(c.nodes[10]->Position()).position, c.nodes[10]->Position(), 1e-3f, "after the parent moved");
}

// The chain's run needs neither the lengths along the curve nor the cone round its end
// unless slots pile past the end, so those wait for a query that needs them. Once the
// nodes move, a run, a length or a percent must all follow the moved curve, whichever
// query came before the move.
TEST(SplineNearestPoint, LengthsAndTheEndPileFollowNodesMovedBetweenRuns) {
    const struct {
        const char* name;
        bool readLengthBeforeMove;  // whether the old lengths were worked out
        bool runBeforeMove;         // whether the old end cone was worked out
    } orders[] = {{"lengths and run before the move", true, true},
                  {"only a run before the move", false, true},
                  {"only lengths before the move", true, false}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        ChainSpline c;
        c.object.GetTransform().SetPosition({0, 1, 500});
        for (size_t i = 0; i < c.nodes.size(); ++i) c.nodes[i]->SetLocalPosition({0, 0, 2.0f * static_cast<float>(i)});
        // Slots coming back from far past the end: the far ones pile on the end.
        const Vector3 origin = c.object.GetTransform().Position();
        std::vector<Vector3> slots;
        for (int i = 0; i < 240; ++i) slots.push_back(origin + Vector3{0.3f, -1, 150.0f - 0.5f * static_cast<float>(i)});
        std::vector<Vector3> points(slots.size());
        if (order.readLengthBeforeMove) {
            EXPECT_NEAR(c.spline.Length(), 38.0, 1e-3);
        }
        if (order.runBeforeMove) c.spline.ProjectRunPositions(slots, points);
        // The last nodes swing out sideways: slots a little past the new end now lie
        // nearer the bend than the end itself, and the curve grows longer.
        for (size_t i = 17; i < c.nodes.size(); ++i)
            c.nodes[i]->SetLocalPosition({3.0f * static_cast<float>(i - 16), 0, 16.0f + static_cast<float>(i)});
        const BruteForce brute(c.nodes);
        c.spline.ProjectRunPositions(slots, points);
        for (size_t i = 0; i < slots.size(); ++i) {
            ASSERT_EQ(points[i], c.spline.Project(slots[i]).position) << "slot " << i;
            EXPECT_NEAR(glm::length(points[i] - slots[i]), brute.Nearest(slots[i]), 2e-3f) << "slot " << i;
        }
        double length = 0;
        for (size_t i = 1; i < brute.points.size(); ++i) length += glm::length(brute.points[i] - brute.points[i - 1]);
        EXPECT_NEAR(c.spline.Length(), length, length * 1e-3);
        ExpectNear(c.spline.Evaluate(1).position, c.nodes.back()->Position(), 1e-3f, "percent 1 is the moved end");
        EXPECT_NEAR(c.spline.Project(c.nodes.back()->Position()).percent, 1.0, 1e-6);
    }
}

TEST(SplineNearestPoint, DestroyedNodesDropOutOfTheCurve) {
    ChainSpline c(4);
    const Vector3 third = c.nodes[2]->Position();
    // The node is destroyed without being removed from the spline first. Its entry in c.nodes must
    // not be used after this line.
    Object::DestroyImmediate(&c.nodes[3]->GetGameObject());
    // The query is at z 24, beyond both the destroyed node at z 6 and the third at z 4. Landing on
    // the third shows that the curve now ends there.
    ExpectNear(c.spline.Project(third + Vector3{0, 0, 20}).position, third, 1e-4f, "new end");
}

TEST(SplineEvaluate, EndpointsAreTheEndNodesAndPercentRunsByLength) {
    ChainSpline c;
    ExpectNear(c.spline.Evaluate(0).position, c.nodes.front()->Position(), 1e-5f, "percent 0");
    ExpectNear(c.spline.Evaluate(1).position, c.nodes.back()->Position(), 1e-4f, "percent 1");
    ExpectNear(c.spline.Evaluate(-3).position, c.nodes.front()->Position(), 1e-5f, "below 0 clamps");
    ExpectNear(c.spline.Evaluate(7).position, c.nodes.back()->Position(), 1e-4f, "above 1 clamps");

    // Dense polyline length of the first half against half the whole.
    const BruteForce brute(c.nodes, 2000);
    // Summed in double because 19 segments of 2,001 points make about 38,000 tiny steps, whose
    // rounding errors would build up in a float.
    double total = 0;
    for (size_t i = 1; i < brute.points.size(); ++i) total += glm::length(brute.points[i] - brute.points[i - 1]);
    EXPECT_NEAR(c.spline.Length(), total, total * 1e-3);
    const Vector3 mid = c.spline.Evaluate(0.5).position;
    double along = 0;
    // Walks the polyline until half its length is reached, overshooting by at most one step.
    for (size_t i = 1; i < brute.points.size() && along < total / 2; ++i) along += glm::length(brute.points[i] - brute.points[i - 1]);
    EXPECT_NEAR(brute.Nearest(mid), 0.0f, 1e-3f);
    // Percent 0.5 must mean half the distance travelled, whatever share of the nodes lies behind
    // that point.
    EXPECT_NEAR(c.spline.PercentToDistance(0.5), along, total * 2e-3);
}

TEST(SplineEvaluate, FramesFollowTheLeftHandedWorld) {
    SceneSystem scenes;
    GameObject& o = GameObject::Create(scenes.ActiveScene(), "Straight");
    Spline& spline = o.AddComponent<Spline>();
    for (int i = 0; i < 3; ++i) {
        GameObject& n = GameObject::Create(o.GetTransform(), "N");
        // The nodes are at z 0, 5 and 10, so percent 0.3 is 3 units along.
        n.GetTransform().SetLocalPosition({0, 0, 5.0f * i});
        spline.AddNode(n.GetTransform());
    }
    const SplineSample s = spline.Evaluate(0.3);
    ExpectNear(s.forward, {0, 0, 1}, 1e-5f, "forward");
    // With forward along +z and up along +y, right is +x in a left-handed world. A right-handed
    // frame would give -x.
    ExpectNear(s.right, {1, 0, 0}, 1e-5f, "right");
    ExpectNear(s.up, {0, 1, 0}, 1e-5f, "up");
    ExpectNear(s.position, {0, 0, 3}, 1e-4f, "a straight line is travelled evenly");
}

TEST(SplineTravel, MovesByDistanceAndClampsAtTheEnds) {
    ChainSpline c;
    const double length = c.spline.Length();
    EXPECT_NEAR(c.spline.Travel(0, length / 4), 0.25, 1e-9);
    // A negative distance travels backwards: half the length less a quarter leaves 0.25.
    EXPECT_NEAR(c.spline.Travel(0.5, -length / 4), 0.25, 1e-9);
    // 0.9 plus a whole length would be 1.9, which is held at 1. The next line is held at 0 in the
    // same way.
    EXPECT_DOUBLE_EQ(c.spline.Travel(0.9, length), 1.0);
    EXPECT_DOUBLE_EQ(c.spline.Travel(0.1, -length), 0.0);
    // The two conversions must undo each other, so a percent can be turned into a distance and
    // back without drifting.
    EXPECT_NEAR(c.spline.DistanceToPercent(c.spline.PercentToDistance(0.37)), 0.37, 1e-12);
}

TEST(SplineErrors, NoLiveNodesNamesTheSpline) {
    SceneSystem scenes;
    GameObject& o = GameObject::Create(scenes.ActiveScene(), "EmptySpline");
    Spline& spline = o.AddComponent<Spline>();
    try {
        spline.Project({0, 0, 0});
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        // The message has to contain the object's name, so that a log shows which spline had no
        // nodes.
        EXPECT_NE(std::string(e.what()).find("EmptySpline"), std::string::npos) << e.what();
    }
}

// A long chain piles up past the curve's end, where the run hands every slot the end
// point without a search once the geometry proves the search would find it. Whatever the
// curve's shape, each slot must get exactly what a separate search gives, bit for bit: a
// slot's place on screen and in the trigger pass must not depend on how it was found.
TEST(SplineNearestPoint, ARunPastTheEndGivesExactlyWhatEachSearchGives) {
    struct Shape {
        const char* name;
        std::vector<Vector3> nodes;
    };
    std::vector<Shape> shapes(4);
    shapes[0].name = "straight";
    for (int i = 0; i < 25; ++i) shapes[0].nodes.push_back({0, 0, 2.0f * i});
    shapes[1].name = "steered sideways near its end";
    // From node 19 on, each node steps 0.6 further sideways, so the last one is 3.6 units off the
    // line.
    for (int i = 0; i < 25; ++i) shapes[1].nodes.push_back({i > 18 ? 0.6f * (i - 18) : 0.0f, 0, 2.0f * i});
    shapes[2].name = "hooking back at its end, so points ahead are nearer its middle";
    for (int i = 0; i < 20; ++i) shapes[2].nodes.push_back({0, 0, 2.0f * i});
    // Continues from z 38 round a circle of radius 4 centred at z 34. The last node comes back to
    // about z 30.4, so for points ahead the end is not the nearest place and handing it out
    // unsearched would be wrong.
    for (int i = 1; i <= 8; ++i) shapes[2].nodes.push_back({4.0f * std::sin(0.45f * i), 0, 38.0f + 4.0f * std::cos(0.45f * i) - 4.0f});
    shapes[3].name = "its last two nodes on one spot";
    for (int i = 0; i < 12; ++i) shapes[3].nodes.push_back({0, 0, 2.0f * i});
    // Repeats the node at z 22, so the last segment joins two equal points. By the curve's formula
    // its direction vanishes at the very end, which makes the forward comparison below a demanding
    // one.
    shapes[3].nodes.push_back({0, 0, 22});
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SceneSystem scenes;
        GameObject& object = GameObject::Create(scenes.ActiveScene(), "PlayerSpline");
        object.GetTransform().SetPosition({1.5f, 1, 300});  // far from the origin, as late in a track
        Spline& spline = object.AddComponent<Spline>();
        spline.SetSamplesPerSegment(8);
        for (size_t i = 0; i < shape.nodes.size(); ++i) {
            GameObject& node = GameObject::Create(object.GetTransform(), "Node" + std::to_string(i));
            node.GetTransform().SetLocalPosition(shape.nodes[i]);
            spline.AddNode(node.GetTransform());
        }
        // The object stands at x 1.5, so the slots run in line with it, 1.3 units to one side and
        // 2.5 units to the other.
        for (const float x : {1.5f, 0.2f, 4.0f}) {
            std::vector<Vector3> slots;
            // The slots go from z 302 to 801.5. The straight shape ends at z 348, so its run
            // starts beside the curve and crosses the end at slot 92, covering both the searched
            // slots and those handed the end point.
            for (int i = 0; i < 1000; ++i) slots.push_back({x, 1, 300.0f + 2.0f + 0.5f * i});
            std::vector<SplineSample> run(slots.size());
            spline.ProjectRun(slots, run);
            for (size_t i = 0; i < slots.size(); ++i) {
                const SplineSample alone = spline.Project(slots[i]);
                // Compared without a tolerance on purpose. ASSERT stops at the first differing
                // slot, which is where the two ways of finding a slot part.
                ASSERT_EQ(run[i].position, alone.position) << "slot " << i << " at x " << x;
                ASSERT_EQ(run[i].forward, alone.forward) << "slot " << i << " at x " << x;
                ASSERT_EQ(run[i].percent, alone.percent) << "slot " << i << " at x " << x;
            }
        }
    }
}
