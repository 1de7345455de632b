/*
 * Compares the easing functions with fixed sample values, then checks properties they share: their
 * end points and, for the in-out kinds, symmetry. The last test covers EaseCurve, which puts a
 * built-in ease, a plain callback with a context pointer or a std::function behind one Evaluate
 * call.
 */
#include "platform/tween/ease.h"
#include "platform/tween/ease_curve.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velmora::Platform;

// Expected values come from the textbook formulas (back overshoot 1.70158, elastic
// period 0.3), evaluated independently of the code under test.
TEST(Ease, MatchesTheStandardFormulasAtSamplePoints) {
    // Entry i of a row belongs to ts[i]. For OutQuad at 0.3 that is 1 - 0.7 * 0.7 = 0.51. In and
    // out rows mirror each other: InBounce at 0.1 is 1 minus OutBounce at 0.9, or 0.011875.
    const float ts[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    const struct {
        Ease ease;
        float expected[5];
    } cases[] = {
        {Ease::InBack, {-0.0143142f, -0.0801995f, -0.0876975f, 0.0928677f, 0.5911720f}},
        {Ease::OutBack, {0.4088280f, 0.9071323f, 1.0876975f, 1.0801995f, 1.0143142f}},
        {Ease::InOutCirc, {0.0101021f, 0.1000000f, 0.5000000f, 0.9000000f, 0.9898979f}},
        {Ease::InOutQuint, {0.0001600f, 0.0388800f, 0.5000000f, 0.9611200f, 0.9998400f}},
        {Ease::OutBounce, {0.0756250f, 0.6806250f, 0.7656250f, 0.9306250f, 0.9881250f}},
        {Ease::InBounce, {0.0118750f, 0.0693750f, 0.2343750f, 0.3193750f, 0.9243750f}},
        {Ease::OutQuad, {0.1900000f, 0.5100000f, 0.7500000f, 0.9100000f, 0.9900000f}},
        {Ease::InQuad, {0.0100000f, 0.0900000f, 0.2500000f, 0.4900000f, 0.8100000f}},
        {Ease::InOutQuad, {0.0200000f, 0.1800000f, 0.5000000f, 0.8200000f, 0.9800000f}},
        {Ease::OutCubic, {0.2710000f, 0.6570000f, 0.8750000f, 0.9730000f, 0.9990000f}},
        {Ease::InOutCubic, {0.0040000f, 0.1080000f, 0.5000000f, 0.8920000f, 0.9960000f}},
        {Ease::InSine, {0.0123117f, 0.1089935f, 0.2928932f, 0.5460095f, 0.8435655f}},
        {Ease::OutSine, {0.1564345f, 0.4539905f, 0.7071068f, 0.8910065f, 0.9876883f}},
        {Ease::InOutSine, {0.0244717f, 0.2061074f, 0.5000000f, 0.7938926f, 0.9755283f}},
        {Ease::InQuart, {0.0001000f, 0.0081000f, 0.0625000f, 0.2401000f, 0.6561000f}},
        {Ease::OutQuart, {0.3439000f, 0.7599000f, 0.9375000f, 0.9919000f, 0.9999000f}},
        {Ease::InQuint, {0.0000100f, 0.0024300f, 0.0312500f, 0.1680700f, 0.5904900f}},
        {Ease::OutQuint, {0.4095100f, 0.8319300f, 0.9687500f, 0.9975700f, 0.9999900f}},
        {Ease::InExpo, {0.0019531f, 0.0078125f, 0.0312500f, 0.1250000f, 0.5000000f}},
        {Ease::OutExpo, {0.5000000f, 0.8750000f, 0.9687500f, 0.9921875f, 0.9980469f}},
        {Ease::InCirc, {0.0050126f, 0.0460608f, 0.1339746f, 0.2858572f, 0.5641101f}},
        {Ease::OutCirc, {0.4358899f, 0.7141428f, 0.8660254f, 0.9539392f, 0.9949874f}},
        {Ease::OutElastic, {1.2500000f, 0.8750000f, 1.0156250f, 1.0039062f, 0.9980469f}},
        {Ease::InElastic, {0.0019531f, -0.0039062f, -0.0156250f, 0.1250000f, -0.2500000f}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EvaluateEase(c.ease, ts[i]), c.expected[i], 2e-5f) << EaseName(c.ease) << " at t=" << ts[i];
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on consecutive values, and a curve added outside this
    // range would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        // The plain exponential formula gives 2^-10, about 0.00098, at zero. That is outside this
        // tolerance, so such a curve has to return its end points exactly.
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << EaseName(ease);
    }
}

TEST(Ease, InOutCurvesAreSymmetricAboutTheMiddle) {
    const Ease eases[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce};
    // The samples lie below 0.5 and their partners above it, so both halves of a curve are used.
    // InOutCirc at 0.1 and 0.9 gives 0.0101021 + 0.9898979 = 1.
    for (Ease ease : eases)
        for (float t : {0.05f, 0.2f, 0.35f, 0.45f})
            EXPECT_NEAR(EvaluateEase(ease, t) + EvaluateEase(ease, 1.0f - t), 1.0f, 1e-4f) << EaseName(ease) << t;
}

TEST(EaseCurve, DefaultsToOutQuadAndTakesCustomCurves) {
    // OutQuad at the middle is 1 - 0.5 * 0.5.
    EXPECT_FLOAT_EQ(EaseCurve().Evaluate(0.5f), 0.75f);

    // A designer curve plugs in through a plain callback and a context pointer.
    struct Steps {
        std::vector<float> values;
        static float Sample(float t, void* self) {
            auto& v = static_cast<Steps*>(self)->values;
            // Rounds to the nearest entry: with three values, t = 0.5 gives 0.5 * 2 + 0.5 = 1.5,
            // cut to index 1. It needs t within 0 to 1 and a list that is not empty.
            return v[static_cast<size_t>(t * static_cast<float>(v.size() - 1) + 0.5f)];
        }
    } steps{{0.0f, 0.9f, 1.0f}};
    EXPECT_FLOAT_EQ(EaseCurve(&Steps::Sample, &steps).Evaluate(0.5f), 0.9f);

    EXPECT_FLOAT_EQ(EaseCurve(std::function<float(float)>([](float t) { return t * t * t; })).Evaluate(0.5f), 0.125f);
    // The second argument replaces the usual overshoot of 1.70158. With 3 the result is 0.25 * (2
    // - 3) = -0.25, against about -0.0877 in the table above.
    EXPECT_NEAR(EaseCurve(Ease::InBack, 3.0f).Evaluate(0.5f), 0.25f * (4.0f * 0.5f - 3.0f), 1e-6f);
}
