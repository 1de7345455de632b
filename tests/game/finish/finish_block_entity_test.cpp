// The slot machine in a scene: the spin on simulated time, its one completion, the
// fallback tables, and the result display the level controller drives.
#include <set>

#include <gtest/gtest.h>

#include "finish_test_support.h"
#include "platform/particles/particle_emitter.h"
#include "platform/math/math.h"

using namespace Velmora;
using namespace Velmora::Game;
using Velmora::Game::Testing::DefaultMultipliers;
using Velmora::Game::Testing::FinishScene;
using Velmora::Game::Testing::Weights;

namespace {

float AngleTo(const Platform::Transform& t, float xDegrees) {
    // Measures the angle between two rotations instead of subtracting degrees, so whole turns drop
    // out: a wheel that has turned 1890 degrees counts as standing at 90.
    return Platform::Math::Angle(t.LocalRotation(), Platform::Math::Euler({xDegrees, 0, 0}));
}

}  // namespace

class SlotMachineSpin : public FinishScene {
protected:
    // The stops StartSlot is about to draw, read from a copy of the same random source.
    FinishBlockEntity::Stops NextStops(const FinishBlockEntity::ProbabilityTable& weights) {
        // Drawing from a copy leaves the shared source where it was, so StartSlot then draws the
        // same numbers. Call this before StartSlot, with nothing else drawing in between.
        Platform::Random probe = random;
        return FinishBlockEntity::CalculateRandomIndices(weights, probe);
    }
};

TEST_F(SlotMachineSpin, ReportsOnceFourSecondsAfterTheStartWithTheMatchMultiplier) {
    const struct {
        FinishBlockEntity::ProbabilityTable weights;
        int32_t multiplier;
    } cases[] = {{Weights({{1, 0}, {2, 0}, {3, 1}}), 8}, {Weights({{1, 1}, {2, 0}, {3, 0}}), 2}, {Weights({{2, 1}}), 4}};
    for (const auto& c : cases) {
        FinishBlockEntity& machine = Machine();
        std::vector<std::pair<int32_t, double>> calls;
        // The clock runs on from row to row, so times are measured from this row's start and not
        // from zero.
        const double start = now;
        EXPECT_EQ(machine.Multiplier(), 0);
        machine.StartSlot(c.weights, DefaultMultipliers(), [&](int32_t m) { calls.emplace_back(m, now); });
        // Stops two frames early, at about 3.97 s, because the report may land on the frame next
        // to the exact four seconds.
        RunUntil(start + 4.0 - 2 * Frame);
        EXPECT_TRUE(calls.empty()) << "reported before wheel 2 stopped, at " << (calls.empty() ? 0 : calls[0].second - start);
        EXPECT_EQ(machine.Multiplier(), 0);
        // Three more seconds give a second report the time to show up, if there were one.
        RunUntil(start + 7);
        ASSERT_EQ(calls.size(), 1u) << "expected " << c.multiplier;
        EXPECT_EQ(calls[0].first, c.multiplier);
        EXPECT_NEAR(calls[0].second - start, 4.0, Frame + 1e-6);
        EXPECT_EQ(machine.Multiplier(), c.multiplier) << "the machine keeps the spin's multiplier";
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logLines.empty()) << logLines.front();
    }
}

TEST_F(SlotMachineSpin, WheelsStopOneAfterAnotherAtTwoThreeAndFourSecondsOnTheirEdges) {
    FinishBlockEntity& machine = Machine();
    const auto weights = SlotMachineJSONModel::Default().Probabilities();
    // Has to come before StartSlot, which moves the random source on.
    const FinishBlockEntity::Stops stops = NextStops(weights);
    machine.StartSlot(weights, DefaultMultipliers(), [](int32_t) {});
    Platform::Transform* wheels[3] = {&Child(machine, "Wheels/Wheel0"), &Child(machine, "Wheels/Wheel1"),
                                      &Child(machine, "Wheels/Wheel2")};
    // Wheel w stops at w + 2 seconds. For wheels 1 and 2 the first RunUntil returns at once, since
    // the previous round already left the clock one frame past w + 1.
    for (int w = 0; w < 3; ++w) {
        // A second before its stop the eased wheel is still a few degrees short.
        RunUntil(w + 1.0);
        EXPECT_GT(AngleTo(*wheels[w], 30.0f * stops[w]), 1.0f) << "wheel " << w << " stopped early";
        for (int later = w + 1; later < 3; ++later)
            EXPECT_GT(AngleTo(*wheels[later], 30.0f * stops[later]), 1.0f) << "wheel " << later << " at " << now;
        // The extra frame lets the tween reach its end value. Edges lie 30 degrees apart, so a
        // tolerance of 0.05 cannot confuse two of them.
        RunUntil(w + 2.0 + Frame);
        EXPECT_LT(AngleTo(*wheels[w], 30.0f * stops[w]), 0.05f) << "wheel " << w << " on edge " << stops[w];
    }
}

TEST_F(SlotMachineSpin, TheWholeSpinIsEasedOutCircularOverTheWheelsOwnEase) {
    FinishBlockEntity& machine = Machine();
    const auto weights = SlotMachineJSONModel::Default().Probabilities();
    const FinishBlockEntity::Stops stops = NextStops(weights);
    machine.StartSlot(weights, DefaultMultipliers(), [](int32_t) {});
    RunUntil(1.0);
    // Wheel 0 at half its 2 s: out-circular gives 0.866 of its timeline, where the
    // wheel's own out-quadratic tween has turned 0.982 of five turns and the stop.
    const double p = std::sqrt(1.0 - 0.25);
    const double eased = 1.0 - (1.0 - p) * (1.0 - p);
    // Five turns are 1800 degrees. With stop 3 the full way is 1890 and the eased part about 1856,
    // which leaves the wheel near 56 degrees, still short of its edge at 90. The wheel's own ease
    // alone would have turned only three quarters of the way by now.
    const float expected = static_cast<float>(eased * (1800.0 + 30.0 * stops[0]));
    EXPECT_LT(AngleTo(Child(machine, "Wheels/Wheel0"), expected), 1.0f) << "edge " << stops[0];
}

TEST_F(SlotMachineSpin, TheLeverSwingsDownAndBack) {
    FinishBlockEntity& machine = Machine();
    machine.StartSlot(SlotMachineJSONModel::Default().Probabilities(), DefaultMultipliers(), [](int32_t) {});
    Platform::Transform& handle = Child(machine, "Handle");
    double closestAt = -1;
    float closest = 360;
    // Samples every frame and keeps the nearest approach to 80 degrees, because the lever is at
    // its lowest for a moment only. Both the angle and its time are needed: the first shows how
    // far it swung, the second that the way down took 0.15 s.
    while (now < 0.5) {
        RunUntil(now + Frame);
        if (AngleTo(handle, 80) < closest) closest = AngleTo(handle, 80), closestAt = now;
    }
    EXPECT_LT(closest, 0.5f);
    EXPECT_NEAR(closestAt, 0.15, Frame + 1e-6);
    // The way back takes one more second and ends at 10 degrees, which is not where the downward
    // swing was aimed.
    RunUntil(1.15 + Frame);
    EXPECT_LT(AngleTo(handle, 10), 0.05f);
}

TEST_F(SlotMachineSpin, AMachineGoneBeforeTheStopNeverReports) {
    FinishBlockEntity& machine = Machine();
    int calls = 0;
    machine.StartSlot(SlotMachineJSONModel::Default().Probabilities(), DefaultMultipliers(), [&](int32_t) { ++calls; });
    // At 3.5 s wheels 0 and 1 have stopped and wheel 2 is still turning, so the report is pending
    // when the object is destroyed. Running on to 6 s passes the moment at which it would have
    // come.
    RunUntil(3.5);
    Platform::Object::Destroy(&machine.GetGameObject());
    RunUntil(6);
    EXPECT_EQ(calls, 0);
}

TEST_F(SlotMachineSpin, SeededSpinsReproduce) {
    const auto spin = [this](uint64_t seed) {
        // The machine draws from the fixture's source, so seeding that source fixes the whole
        // spin. Each call builds a new machine and lets it run just past the last stop at 4 s.
        random.Seed(seed);
        FinishBlockEntity& machine = Machine();
        std::vector<float> angles;
        machine.StartSlot(SlotMachineJSONModel::Default().Probabilities(), DefaultMultipliers(), [](int32_t) {});
        RunUntil(now + 4.1);
        for (const char* w : {"Wheels/Wheel0", "Wheels/Wheel1", "Wheels/Wheel2"})
            angles.push_back(Child(machine, w).LocalEulerAngles().x + Child(machine, w).LocalEulerAngles().y);
        return std::make_pair(angles, machine.Multiplier());
    };
    std::set<std::pair<std::vector<float>, int32_t>> differentSeeds;
    for (uint64_t seed : {5, 6, 7, 8}) differentSeeds.insert(spin(seed));
    EXPECT_EQ(spin(5), spin(5));
    // Guards against a spin that ignores the seed: equal results for seed 5 would prove little if
    // the other seeds gave that result too.
    EXPECT_GT(differentSeeds.size(), 1u);
}

TEST_F(SlotMachineSpin, TablesThatCannotDecideOrPayFallBackToTheBuiltInOnesWithALogLine) {
    const struct {
        const char* name;
        FinishBlockEntity::ProbabilityTable weights;
        FinishBlockEntity::MultiplierTable multipliers;
        const char* logged;
        // With the built-in weights any of the three payouts may come up, so the first three rows
        // accept them all. In the last row the weights are usable and fix kind 3; only the
        // multipliers are replaced, which gives 8 and rules out the row's own 5 and 6.
        std::set<int32_t> possible;
    } cases[] = {
        {"kind 4 only", Weights({{4, 1}}), DefaultMultipliers(), "match kind 4", {2, 4, 8}},
        {"no positive weight", Weights({{1, 0}, {2, 0}, {3, 0}}), DefaultMultipliers(), "no match kind has a positive weight", {2, 4, 8}},
        {"empty weights", Weights({}), DefaultMultipliers(), "built-in weights", {2, 4, 8}},
        {"multiplier for 3 missing", Weights({{3, 1}}), {{1, 5}, {2, 6}}, "no multiplier for match kind 3", {8}},
    };
    for (const auto& c : cases) {
        logLines.clear();
        FinishBlockEntity& machine = Machine();
        // No row allows -1, so a spin that does not report fails the check as well.
        int32_t reported = -1;
        machine.StartSlot(c.weights, c.multipliers, [&](int32_t m) { reported = m; });
        RunUntil(now + 4.1);
        EXPECT_TRUE(c.possible.count(reported)) << c.name << ": " << reported;
        // One problem gives one line, even though the spin goes on with the replacement table.
        ASSERT_EQ(logLines.size(), 1u) << c.name;
        EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << c.name << ": " << logLines[0];
    }
}

TEST_F(SlotMachineSpin, AMachineWithoutItsWheelsSaysWhichFieldAndWhere) {
    Platform::GameObject& go = Platform::GameObject::Create(app.Scenes().ActiveScene(), "BareFinish");
    FinishBlockEntity& machine = go.AddComponent<FinishBlockEntity>();
    // Injection supplies the services, so what the machine lacks here is the parts a template
    // would have wired up.
    container.Inject(machine);
    try {
        machine.StartSlot(SlotMachineJSONModel::Default().Probabilities(), DefaultMultipliers(), [](int32_t) {});
        // Reached only if StartSlot returns normally; the expected path leaves through the
        // exception, whose text has to name both the object and the first unset field.
        FAIL() << "a machine without lever and wheels cannot spin";
    } catch (const std::logic_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("BareFinish"), std::string::npos) << what;
        EXPECT_NE(what.find("_handleTransform"), std::string::npos) << what;
    }
}

class FinishResultDisplay : public FinishScene {};

TEST_F(FinishResultDisplay, DesignerFieldsComeFromTheTemplate) {
    FinishBlockEntity& machine = Machine();
    // Addresses are compared, so the fields must point into this very instance and not at
    // equal-looking objects of another one.
    EXPECT_EQ(machine.SpotTransform(), &Child(machine, "Spot"));
    EXPECT_EQ(machine.CoinBucketTransform(), &Child(machine, "CoinBucket"));
    EXPECT_EQ(machine.SlotMachineResultRootTransform(), &Child(machine, "Results"));
    ASSERT_EQ(machine.SlotMachineResultTransforms().size(), 3u);
    EXPECT_EQ(machine.SlotMachineResultTransforms()[2].Get(), &Child(machine, "Results/Holder2"));
    EXPECT_EQ(machine.TokenAmount(), 0);
    machine.SetTokenAmount(machine.TokenAmount() + 1);
    EXPECT_EQ(machine.TokenAmount(), 1);
}

TEST_F(FinishResultDisplay, ValueAndMultiplierLabelsStartHidden) {
    FinishBlockEntity& machine = Machine();
    EXPECT_FALSE(Child(machine, "Value").GetGameObject().ActiveSelf());
    EXPECT_FALSE(Child(machine, "EmojiHolder/Multiplier").GetGameObject().ActiveSelf());
}

TEST_F(FinishResultDisplay, TheValueShowsOnlyForAPositiveAmount) {
    const struct {
        int64_t value;
        bool shown;
        const char* text;
    } cases[] = {{0, false, ""}, {-20, false, ""}, {1500, true, "$1,500"}, {12'345, true, "$12.35k"}};
    for (const auto& c : cases) {
        // A new machine for each row keeps text or visibility from an earlier row out of the
        // check.
        FinishBlockEntity& machine = Machine();
        machine.UpdateValueText(c.value);
        EXPECT_EQ(Child(machine, "Value").GetGameObject().ActiveSelf(), c.shown) << c.value;
        // The label can be read while its parent is hidden, which lets the rows for 0 and -20
        // check that no text was written either. 12,345 is shortened to thousands with two
        // decimals: 12.345 becomes 12.35k.
        EXPECT_EQ(Child(machine, "Value/Label").GetGameObject().GetComponent<Platform::TextLabel>()->Text(), c.text)
            << c.value;
    }
}

TEST_F(FinishResultDisplay, TheResultPileRisesToTheGroundAfterTheDelay) {
    FinishBlockEntity& machine = Machine();
    Platform::Transform& root = Child(machine, "Results");
    machine.MoveResultsToGroundWithAnimation(0.5f);
    RunUntil(0.5);
    EXPECT_FLOAT_EQ(root.LocalPosition().y, -2.0f) << "waits for its delay";
    float highest = -2.0f;
    // The rise lasts from 0.5 to 1.5 s. The highest point is tracked on every frame because the
    // overshoot is over by the end, where the pile rests at 0 again.
    while (now < 1.5 + Frame) {
        RunUntil(now + Frame);
        highest = std::max(highest, root.LocalPosition().y);
    }
    EXPECT_GT(highest, 0.05f) << "out-back overshoots the ground";
    EXPECT_NEAR(root.LocalPosition().y, 0.0f, 1e-5f);
    // The sideways and forward offsets must survive the animation; just the height moves.
    EXPECT_FLOAT_EQ(root.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(root.LocalPosition().z, -2.5f);
}

TEST_F(FinishResultDisplay, EmojiNeverUsesTheLastOfSeveralTemplates) {
    FinishBlockEntity& machine = Machine();
    Platform::Transform& holder = Child(machine, "EmojiHolder");
    const std::vector<Platform::AssetRef> templates{Platform::AssetRef("Finish/EmojiGrin"),
                                                    Platform::AssetRef("Finish/EmojiStar"),
                                                    Platform::AssetRef("Finish/EmojiParty")};
    // With three templates the choice lies between the first two, so 60 calls should give about 30
    // of each. The bound of 10 below is wide enough for chance and still catches a choice stuck on
    // one.
    for (int i = 0; i < 60; ++i) machine.PlayEmoji(templates, 4);
    std::map<std::string, int> made;
    for (int i = 0; i < holder.ChildCount(); ++i) ++made[holder.GetChild(i).GetGameObject().Name()];
    // The multiplier label shares the holder with the effects and is reused, so it is counted once
    // however many calls were made.
    EXPECT_EQ(made["Multiplier"], 1);
    EXPECT_EQ(made["EmojiGrin"] + made["EmojiStar"], 60) << "one effect per call";
    EXPECT_GT(made["EmojiGrin"], 10);
    EXPECT_GT(made["EmojiStar"], 10);
    EXPECT_EQ(made["EmojiParty"], 0);

    // Leaving out the last entry would leave nothing to choose from in a list of one, so here that
    // entry is used.
    machine.PlayEmoji({Platform::AssetRef("Finish/EmojiParty")}, 1);
    EXPECT_EQ(holder.GetChild(holder.ChildCount() - 1).GetGameObject().Name(), "EmojiParty") << "a list of one";
}

TEST_F(FinishResultDisplay, TheMultiplierPopsUpHoldsAndHides) {
    FinishBlockEntity& machine = Machine();
    Platform::Transform& t = Child(machine, "EmojiHolder/Multiplier");
    Platform::TextLabel& label = *t.GetGameObject().GetComponent<Platform::TextLabel>();
    machine.PlayEmoji({Platform::AssetRef("Finish/EmojiGrin")}, 8);
    // The whole course takes 1.1 s: growing until 0.25, holding until 0.85, then shrinking. One
    // frame in, the label is already on but still small and faint.
    RunUntil(Frame);
    EXPECT_TRUE(t.GetGameObject().ActiveSelf());
    EXPECT_EQ(label.Text(), "x8");
    EXPECT_LT(t.LocalScale().x, 0.5f);
    EXPECT_LT(label.Alpha(), 0.5f);
    RunUntil(0.25 + Frame);
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(label.Alpha(), 1.0f, 1e-4f);
    RunUntil(0.8);
    EXPECT_NEAR(t.LocalScale().y, 1.0f, 1e-4f) << "holds for 0.6 s";
    // Halfway through the 0.25 s shrink, the scale has dropped to 0.5 but the alpha only to 0.625,
    // so the label fades more slowly than it shrinks.
    RunUntil(0.85 + 0.125);
    EXPECT_NEAR(t.LocalScale().z, 0.5f, 0.05f) << "shrinks linearly";
    EXPECT_NEAR(label.Alpha(), 0.625f, 0.05f);
    RunUntil(1.1 + Frame);
    EXPECT_FALSE(t.GetGameObject().ActiveSelf());
    EXPECT_NEAR(t.LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(FinishResultDisplay, AnEmptyEmojiListStillPopsTheMultiplierAndIsLogged) {
    FinishBlockEntity& machine = Machine();
    machine.PlayEmoji({}, 2);
    RunUntil(0.3);
    EXPECT_TRUE(Child(machine, "EmojiHolder/Multiplier").GetGameObject().ActiveSelf());
    // The one child is the multiplier label itself; no effect was added.
    EXPECT_EQ(Child(machine, "EmojiHolder").ChildCount(), 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("no emoji templates"), std::string::npos) << logLines[0];
}

TEST_F(FinishResultDisplay, ParticlesFoundOnCreationAllPlay) {
    FinishBlockEntity& machine = Machine();
    machine.PlayParticles();
    // PlayParticles is given no names, so both emitters must have been gathered from the machine's
    // own children, and each is started once.
    for (const char* name : {"Confetti", "Sparks"})
        EXPECT_EQ(Child(machine, name).GetGameObject().GetComponent<Platform::ParticleEmitter>()->PlayCount(), 1) << name;
}
