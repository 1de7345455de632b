// Where items land on a sequence's timeline, and how the sequence's own ease and loops
// act on the whole timeline.
#include "platform/tween/tween_system.h"
#include "tween_test_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Velmora::Platform;
using Velmora::Platform::Testing::TweenClock;

namespace {
// Stamps the first frame a linear 0..1 tween moved and the first frame it arrived.
struct Span {
    // Negative means not seen yet; it lets the setter stamp the first matching frame and ignore
    // later ones.
    double started = -1;
    double ended = -1;
};
// The tween keeps references to the span and the clock, so both must outlive it.
TweenHandle Stamped(TweenSystem& tweens, TweenClock& clock, Span& span, float duration) {
    return tweens
        .Float(0, 1, duration,
               [&span, &clock](float v) {
                   // A write of exactly 0 is no movement. A tween whose start falls on a frame is
                   // therefore stamped one frame later.
                   if (v > 0 && span.started < 0) span.started = clock.now;
                   if (v >= 1 && span.ended < 0) span.ended = clock.now;
               }, NoTarget)
        .SetEase(Ease::Linear);
}
}  // namespace

TEST(SequencePlacement, AppendJoinInsertIntervalCallbackAndPrepend) {
    TweenSystem tweens;
    TweenClock clock{tweens, 1.0 / 64.0};
    Span a, b, c, d;
    double calledAt = -1;
    Sequence seq = tweens.Sequence(NoTarget);
    // Before the prepend, a runs 0.5 to 1.5 s, b joins it at 0.5 s, c waits out its delay and runs
    // 1.75 to 2.75 s, d sits at 0.2 s, and the callback lands at 2.75 s. PrependInterval then
    // moves them all by 1 s, items placed with Insert included.
    seq.AppendInterval(0.5f)
        .Append(Stamped(tweens, clock, a, 1))
        .Join(Stamped(tweens, clock, b, 0.5f))
        .Append(Stamped(tweens, clock, c, 1).SetDelay(0.25f))  // the delay offsets its start
        .Insert(0.2f, Stamped(tweens, clock, d, 0.3f))
        .AppendCallback([&] { calledAt = clock.now; })
        .PrependInterval(1);
    // The delay counts towards the length: 1 + 0.5 + 1 + 0.25 + 1.
    EXPECT_FLOAT_EQ(seq.Duration(), 3.75f);
    clock.Run(5);

    const struct {
        const char* name;
        const Span& span;
        double start, end;
    } cases[] = {{"append", a, 1.5, 2.5}, {"join", b, 1.5, 2.0}, {"append+delay", c, 2.75, 3.75}, {"insert", d, 1.2, 1.5}};
    for (const auto& k : cases) {
        // Stamps may come up to one frame late but never early; 1e-6 allows for rounding. For
        // example, 1.2 s lies between frames 76 and 77, so d is first seen moving at 77/64 = 1.203
        // s.
        EXPECT_GT(k.span.started, k.start - 1e-6) << k.name;
        EXPECT_LE(k.span.started, k.start + clock.dt + 1e-6) << k.name;
        EXPECT_GT(k.span.ended, k.end - 1e-6) << k.name;
        EXPECT_LT(k.span.ended, k.end + clock.dt + 1e-6) << k.name;
    }
    EXPECT_GT(calledAt, 3.75 - 1e-6);
    EXPECT_LT(calledAt, 3.75 + clock.dt + 1e-6);
}

TEST(SequenceEase, WarpsTheWholeTimelineWhileInnerTweensKeepTheirEase) {
    const struct {
        bool eased;
        float expected;
    } cases[] = {
        {false, 0.75f},    // linear clock: inner out-quad at half way
        {true, 0.4375f},   // in-quad clock: timeline at 2 x 0.25 = 0.5 s, inner out-quad(0.25)
    };
    for (const auto& c : cases) {
        TweenSystem tweens;
        float value = 0;
        // The float has no ease set, so it takes the default out-quad, 1 - (1 - t) squared: 0.75
        // at t = 0.5 and 0.4375 at t = 0.25.
        Sequence seq = tweens.Sequence(NoTarget).Append(tweens.Float(0, 1, 2, [&](float v) { value = v; }, NoTarget));
        if (c.eased) seq.SetEase(Ease::InQuad);
        tweens.Update(1, 1);
        EXPECT_NEAR(value, c.expected, 1e-5f) << c.eased;
    }
}

TEST(SequenceLoops, YoyoPlaysTheTimelineBackAndEndsAtTheStart) {
    TweenSystem tweens;
    float a = -1, b = -1;
    int midCalls = 0;
    // One pass lasts 2 s, with the callback at its middle. The second pass runs backwards, from 2
    // to 4 s.
    tweens.Sequence(NoTarget)
        .Append(tweens.Float(0, 1, 1, [&](float v) { a = v; }, NoTarget).SetEase(Ease::Linear))
        .AppendCallback([&] { ++midCalls; })
        .Append(tweens.Float(0, 1, 1, [&](float v) { b = v; }, NoTarget).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // At 2.5 s the timeline is back at 1.5 s, and at 3.5 s at 0.5 s, so the values mirror the way
    // out. The -1 for b shows that a tween whose turn hasn't come writes nothing.
    const struct {
        double at;
        float a, b;
    } samples[] = {{0.5, 0.5f, -1}, {1.5, 1, 0.5f}, {2.5, 1, 0.5f}, {3.5, 0.5f, 0}, {4.0, 0, 0}};
    double now = 0;
    for (const auto& s : samples) {
        // One large step per sample, so a single update has to cross tween ends, the callback and
        // the turning point without losing any of them.
        tweens.Update(static_cast<float>(s.at - now), static_cast<float>(s.at - now));
        now = s.at;
        EXPECT_NEAR(a, s.a, 1e-5f) << s.at;
        EXPECT_NEAR(b, s.b, 1e-5f) << s.at;
    }
    EXPECT_EQ(midCalls, 2);  // once each way
}

TEST(SequenceLoops, RestartRewindsEveryTweenAndRepeatsCallbacks) {
    TweenSystem tweens;
    TweenClock clock{tweens, 0.1};
    std::vector<float> values;
    int calls = 0;
    int completes = 0;
    tweens.Sequence(NoTarget)
        .AppendCallback([&] { ++calls; })
        .Append(tweens.Float(0, 1, 1, [&](float v) { values.push_back(v); }, NoTarget).SetEase(Ease::Linear))
        .SetLoops(3)
        .OnComplete([&] { ++completes; });
    // Eleven frames of 0.1 s: the first loop ends at 1 s and the second is 0.1 s in, so the newest
    // value is 0.1 while the largest is still 1.
    clock.Run(1.1);
    // The first loop reached the end, the second began again from the start.
    ASSERT_GE(values.size(), 2u);
    EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 1.0f, 1e-5f);
    EXPECT_NEAR(values.back(), 0.1f, 1e-5f);
    clock.Run(3);
    // The callback stands at time 0 of the timeline, so it fires once for each of the three loops,
    // whereas completion comes once for the whole.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(values.back(), 1.0f, 1e-5f);
}

TEST(SequenceBuilding, CannotChangeOnceItPlays) {
    TweenSystem tweens;
    Sequence seq = tweens.Sequence(NoTarget).AppendInterval(1);
    // The first update starts the sequence and with it closes the timeline to new items.
    tweens.Update(0.1f, 0.1f);
    EXPECT_THROW(seq.AppendInterval(1), std::logic_error);
}
