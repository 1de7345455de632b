// Kill, destroyed targets and stale handles: nothing runs on a destroyed object, and a
// tween killed from a callback stops at once.
#include "platform/app/application.h"
#include "platform/scene/scene_system.h"
#include "platform/tween/tween_system.h"
#include "tween_test_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velmora::Platform;
using Velmora::Platform::Testing::TweenClock;

namespace {
// Tallies which callbacks ran. Watched's lambdas hold a reference to it, so a Probe must outlive
// any frame or kill that can still call them.
struct Probe {
    int updates = 0;
    int completes = 0;
    int kills = 0;
};
// Each callback adds to its own counter, so a test can tell updating, completing and being killed
// apart. The returned handle can be chained further, as with SetTarget below.
TweenHandle Watched(TweenSystem& tweens, Probe& p, TweenTarget target = NoTarget, float duration = 1) {
    return tweens.Float(0, 1, duration, [&p](float) { ++p.updates; }, target)
        .OnComplete([&p] { ++p.completes; })
        .OnKill([&p] { ++p.kills; });
}
}  // namespace

TEST(TweenKill, KillByTargetStopsItsTweensAndSequencesWithoutCompleting) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& popup = GameObject::Create(scenes.ActiveScene(), "Popup");
    GameObject& other = GameObject::Create(scenes.ActiveScene(), "Other");
    Probe a, b, c, d;
    Watched(tweens, a).SetTarget(popup);
    tweens.Sequence(NoTarget).SetTarget(popup).Append(Watched(tweens, b)).OnComplete([&] { ++c.completes; });
    Watched(tweens, d).SetTarget(other);
    clock.Run(0.5);
    const int updatesBefore = a.updates;

    // Two are counted: the tween of a and the sequence. The tween of b runs inside the sequence,
    // goes with it and adds nothing to the number.
    EXPECT_EQ(tweens.Kill(popup), 2);
    EXPECT_FALSE(tweens.IsTweening(popup));
    // That makes 1.5 s in all, past the end of the one-second tweens, so a survivor would have
    // completed. d, on the other object, does complete, which shows that time went on.
    clock.Run(1);
    EXPECT_EQ(a.updates, updatesBefore);
    EXPECT_EQ(a.completes + b.completes + c.completes, 0);
    EXPECT_EQ(a.kills, 1);
    EXPECT_EQ(d.completes, 1);
}

TEST(TweenKill, KillWithCompleteJumpsToTheEndAndRunsOnComplete) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& go = GameObject::Create(scenes.ActiveScene(), "Mover");
    int completes = 0;
    tweens.Move(go.GetTransform(), {5, 0, 0}, 2).OnComplete([&] { ++completes; });
    clock.Run(0.5);
    // A quarter of the 2 s move is done, so x can be exactly 5 below only because the kill writes
    // the end value itself; no frame runs in between.
    tweens.Kill(go.GetTransform(), true);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(go.GetTransform().Position().x, 5.0f);
    clock.Run(2);
    EXPECT_EQ(completes, 1);
}

TEST(TweenKill, DestroyedTargetKillsItsTweensBeforeTheirNextUpdateWithoutCallbacks) {
    Application app;
    // Nothing here calls Update: the system built on the application advances with app.Step and
    // app.Advance. It is declared after app and so is destroyed before it.
    TweenSystem tweens(app);
    GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Token");
    Probe p;
    int moveCompletes = 0;
    TweenHandle move = tweens.MoveLocalY(go.GetTransform(), 3, 1).OnComplete([&] { ++moveCompletes; });
    TweenHandle watched = Watched(tweens, p).SetTarget(go);
    app.Advance(0.25);
    const int updates = p.updates;

    Object::Destroy(&go);  // gone at the end of this frame
    app.Step();
    app.Advance(2);
    EXPECT_LE(p.updates, updates + 1);  // at most the frame the destroy was asked in
    // OnKill stays silent as well: an explicit Kill runs it, the loss of the target does not.
    EXPECT_EQ(p.completes + p.kills + moveCompletes, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(watched.IsActive());
}

TEST(TweenKill, DelayedCallWhoseTargetIsDestroyedNeverFires) {
    Application app;
    TweenSystem tweens(app);
    GameObject& go = GameObject::Create(app.Scenes().ActiveScene(), "Popup");
    bool fired = false;
    bool untargetedFired = false;
    tweens.DelayedCall(0.3f, [&] { fired = true; }, Ref<Object>(go));
    // The control: the same delay with no target fires, so the silence of the first call comes
    // from its target and not from too little time.
    tweens.DelayedCall(0.3f, [&] { untargetedFired = true; }, NoTarget);
    app.Advance(0.1);
    Object::Destroy(&go);
    app.Advance(1);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(untargetedFired);
}

TEST(TweenKill, CallbackKillingOtherTweensDuringTheUpdateIsSafe) {
    TweenSystem tweens;
    TweenClock clock{tweens};
    Probe before, after, self;
    // The order of creation matters: earlier takes its turn before the killer and later after it,
    // which gives the 1 and 0 updates expected below.
    TweenHandle earlier = Watched(tweens, before);
    TweenHandle killer;
    TweenHandle later;
    killer = tweens.Float(0, 1, 1, [](float) {}, NoTarget).OnUpdate([&] {
        earlier.Kill();
        later.Kill();
        // The callback kills its own tween and then carries on: the count after it shows that the
        // lambda ran to its end.
        killer.Kill();
        ++self.updates;
    });
    later = Watched(tweens, after);

    clock.Frame();
    EXPECT_EQ(after.updates, 0);  // killed before its turn in the same loop
    EXPECT_EQ(before.updates, 1);
    clock.Run(2);
    EXPECT_EQ(self.updates, 1);
    EXPECT_EQ(before.completes + after.completes, 0);
    EXPECT_EQ(before.kills + after.kills, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenHandles, StaleHandleReadsInactiveAfterItsSlotIsReused) {
    TweenSystem tweens;
    tweens.SetCapacity(1, 1);
    TweenClock clock{tweens};
    TweenHandle first = tweens.Float(0, 1, 1, [](float) {}, NoTarget);
    first.Kill();
    // The kill and a whole frame come before the second tween is made, so the slot is free again
    // by then.
    clock.Frame();
    float value = 0;
    TweenHandle second = tweens.Float(0, 1, 1, [&](float v) { value = v; }, NoTarget).SetEase(Ease::Linear);
    ASSERT_EQ(first.Id().index, second.Id().index);  // the slot was recycled
    EXPECT_FALSE(first.IsActive());
    // Both calls go through the stale handle and must leave the slot's new owner alone: second
    // stays active and keeps its linear ease.
    first.Kill();
    first.SetEase(Ease::InBack);
    EXPECT_TRUE(second.IsActive());
    clock.Run(0.5);
    // Linear from 0 to 1 over 1 s gives 0.5 after 0.5 s. The tolerance of 0.02 leaves room for one
    // frame of 1/60 s, about 0.017.
    EXPECT_NEAR(value, 0.5f, 0.02f);
}

TEST(TweenHandles, PoolsGrowPastTheirCapacity) {
    TweenSystem tweens;
    // Far fewer slots than the 600 tweens and 300 sequences made below, all of them alive together
    // before the first frame, so recycling cannot help and the pools must grow.
    tweens.SetCapacity(2, 1);
    TweenClock clock{tweens};
    int completes = 0;
    for (int i = 0; i < 600; ++i) tweens.Float(0, 1, 0.5f, [](float) {}, NoTarget).OnComplete([&] { ++completes; });
    for (int i = 0; i < 300; ++i) tweens.Sequence(NoTarget).AppendInterval(0.5f).OnComplete([&] { ++completes; });
    clock.Run(1);
    EXPECT_EQ(completes, 900);
}

TEST(TweenHandles, PauseRestartAndAutoKillOff) {
    TweenSystem tweens;
    TweenClock clock{tweens};
    float value = -1;
    int completes = 0;
    TweenHandle h =
        tweens.Float(0, 10, 1, [&](float v) { value = v; }, NoTarget).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
            ++completes;
        });
    clock.Run(0.5);
    h.Pause();
    const float paused = value;
    // A full second paused is more than the half second left, so a tween that still ran would have
    // moved and completed.
    clock.Run(1);
    EXPECT_FLOAT_EQ(value, paused);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    clock.Run(1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(h.IsActive());  // auto-kill off keeps it for a restart
    EXPECT_TRUE(h.IsComplete());
    h.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    clock.Run(1.1);
    EXPECT_EQ(completes, 2);
    // A quarter of the way from 0 to 10 is 2.5. The jump goes back from a completed tween and
    // writes at once, without a frame.
    h.Goto(0.25f);
    EXPECT_NEAR(value, 2.5f, 1e-4f);
}

TEST(TweenErrors, BadInputIsRejectedWithAMessageNamingIt) {
    SceneSystem scenes;
    TweenSystem tweens;
    Transform& t = GameObject::Create(scenes.ActiveScene(), "T").GetTransform();
    EXPECT_THROW(tweens.Float(0, 1, -1, [](float) {}, NoTarget), std::invalid_argument);
    EXPECT_THROW(tweens.Jump(t, {1, 0, 0}, 1, 0, 1), std::invalid_argument);
    EXPECT_THROW(tweens.Path(t, {}, 1), std::invalid_argument);
    TweenHandle forever = tweens.Float(0, 1, 1, [](float) {}, NoTarget).SetLoops(-1);
    try {
        tweens.Sequence(NoTarget).Append(forever);
        FAIL() << "an infinite tween was nested";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("infinite loops"), std::string::npos) << e.what();
    }
}

TEST(TweenSlots, ASequenceKilledBeforeItsTweensWereTidiedLeavesNoStrayTween) {
    // Coins flying to the counter: each a sequence of tweens on the coin, the sequence
    // tied to the effect. The whole popup goes at once (the scene reloads) before any
    // other tween has ended; the slots must then serve new sequences cleanly.
    Velmora::Platform::TweenSystem tweens;
    Velmora::Platform::SceneSystem scenes;
    auto& popup = Velmora::Platform::GameObject::Create(scenes.ActiveScene(), "Popup");
    // The start delays are 0, 0.1, 0.2 and 0.3 s, so the update of 0.5 s below leaves the coins
    // between 0.5 and 0.2 s into their first one-second move.
    for (int i = 0; i < 4; ++i) {
        auto& coin = Velmora::Platform::GameObject::Create(popup.GetTransform(), "Coin");
        tweens.Sequence(NoTarget)
            .AppendInterval(0.1f * i)
            .Append(tweens.Move(coin.GetTransform(), {0, 1, 0}, 1))
            .Append(tweens.Move(coin.GetTransform(), {0, 0, 0}, 1))
            .SetTarget(&popup);
    }
    tweens.Update(0.5f, 0.5f);
    Velmora::Platform::Object::DestroyImmediate(&popup);
    tweens.Update(0.1f, 0.1f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    auto& next = Velmora::Platform::GameObject::Create(scenes.ActiveScene(), "Next");
    // Eight sequences with two moves each ask for 16 tweens, twice the 8 that the killed sequences
    // held, so a slot given back wrongly has a good chance to show.
    for (int i = 0; i < 8; ++i)
        EXPECT_NO_THROW(tweens.Sequence(NoTarget)
                            .Append(tweens.Move(next.GetTransform(), {1, 0, 0}, 1))
                            .Append(tweens.Move(next.GetTransform(), {0, 0, 0}, 1)));
    tweens.Update(0.1f, 0.1f);
    // Eight, not 24: moves inside a sequence are not counted by themselves.
    EXPECT_EQ(tweens.ActiveCount(), 8);
}

// Every way of driving a tween by hand goes through the same check as the update: once
// what it writes (or belongs to) is destroyed, it never writes and never calls back.
TEST(TweenDestroyedTarget, DrivingATweenByHandAfterItsTransformIsGoneDoesNothing) {
    const struct {
        const char* name;
        void (*drive)(TweenSystem&, TweenHandle&, const Ref<Transform>&);
    } cases[] = {
        {"Complete", [](TweenSystem&, TweenHandle& h, const Ref<Transform>&) { h.Complete(); }},
        {"Kill(complete)", [](TweenSystem&, TweenHandle& h, const Ref<Transform>&) { h.Kill(true); }},
        {"Kill(target, complete)", [](TweenSystem& s, TweenHandle&, const Ref<Transform>& t) { s.Kill(t, true); }},
        {"Goto", [](TweenSystem&, TweenHandle& h, const Ref<Transform>&) { h.Goto(0.75f); }},
        {"Restart", [](TweenSystem&, TweenHandle& h, const Ref<Transform>&) { h.Restart(); }},
    };
    for (const auto& c : cases) {
        SceneSystem scenes;
        TweenSystem tweens;
        TweenClock clock{tweens};
        GameObject& go = GameObject::Create(scenes.ActiveScene(), "Token");
        const Ref<Transform> transform(go.GetTransform());
        Probe p;
        // With auto-kill off, completing would leave the tween active, so in the Complete, Goto
        // and Restart cases IsActive can turn false only because the target is lost.
        TweenHandle move = tweens.Move(go.GetTransform(), {5, 0, 0}, 1)
                               .SetAutoKill(false)
                               .OnUpdate([&p] { ++p.updates; })
                               .OnComplete([&p] { ++p.completes; })
                               .OnKill([&p] { ++p.kills; });
        clock.Run(0.25);
        const int updates = p.updates;
        Object::DestroyImmediate(&go);  // its memory is gone: a write now would land in freed memory

        // No frame runs between the destruction and this call, so the check has to happen inside
        // the call and not in an earlier update.
        c.drive(tweens, move, transform);
        EXPECT_EQ(p.updates, updates) << c.name;
        EXPECT_EQ(p.completes + p.kills, 0) << c.name;
        EXPECT_FALSE(move.IsActive()) << c.name;
        clock.Run(1);
        EXPECT_EQ(p.completes + p.kills, 0) << c.name;
    }
}

TEST(TweenDestroyedTarget, ValueTweensAndDelayedCallsOfADestroyedObjectNeverCallBack) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& popup = GameObject::Create(scenes.ActiveScene(), "Popup");
    const Ref<GameObject> popupRef(popup);
    Probe value, delayed;
    // This tween writes to no object at all, only to the probe; it is bound to the popup solely by
    // its target.
    TweenHandle fill = Watched(tweens, value, popup);
    TweenHandle later = tweens.DelayedCall(0.5f, [&delayed] { ++delayed.completes; }, popup);
    clock.Run(0.1);
    Object::DestroyImmediate(&popup);

    fill.Complete();
    later.Complete();
    tweens.Kill(popupRef, true);
    clock.Run(1);
    EXPECT_EQ(value.completes + value.kills + delayed.completes, 0);
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(later.IsActive());
}

TEST(TweenDestroyedTarget, ASequenceStopsAtOnceWhenOneOfItsItemsDestroysItsTarget) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& token = GameObject::Create(scenes.ActiveScene(), "Token");
    std::vector<std::string> log;
    // Both callbacks fall at 0.1 s. The fill has NoTarget of its own, so only the end of the
    // sequence around it can keep it from running.
    Sequence s = tweens.Sequence(token)
                     .AppendInterval(0.1f)
                     .AppendCallback([&] {
                         log.push_back("first");
                         Object::DestroyImmediate(&token);
                     })
                     .AppendCallback([&] { log.push_back("second"); })  // same instant: must not run
                     .Append(tweens.Float(0, 1, 0.2f, [&](float) { log.push_back("fill"); }, NoTarget))
                     .OnComplete([&] { log.push_back("complete"); });
    clock.Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenDestroyedTarget, CompletingASequenceWhoseTargetIsGoneRunsNothing) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& popup = GameObject::Create(scenes.ActiveScene(), "Popup");
    int calls = 0;
    Sequence s = tweens.Sequence(popup)
                     .AppendInterval(1)
                     .AppendCallback([&] { ++calls; })
                     .OnComplete([&] { ++calls; })
                     .OnKill([&] { ++calls; });
    clock.Run(0.2);
    Object::DestroyImmediate(&popup);
    // At 0.2 s the callback at 1 s is not yet due, and completing a live sequence would bring its
    // end forward. The count of 0 covers the callback, OnComplete and OnKill together.
    s.Complete();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(s.IsActive());
}

// A tween that belongs to nothing says so; an empty reference or a null object is a
// mistake, caught where the tween is made.
TEST(TweenTargets, AMissingTargetIsAnErrorAndNoTargetIsAChoice) {
    TweenSystem tweens;
    // Each case must throw, and its message must mention NoTarget, the value to pass when no
    // target is meant. ADD_FAILURE does not leave the test, so the remaining cases still run.
    const auto expectNamed = [](auto&& make, const char* what) {
        try {
            make();
            ADD_FAILURE() << what << ": expected an error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("NoTarget"), std::string::npos) << what << ": " << e.what();
        }
    };
    expectNamed([&] { tweens.Float(0, 1, 1, [](float) {}, Ref<Object>()); }, "Float with an empty Ref");
    expectNamed([&] { tweens.DelayedCall(1, [] {}, static_cast<const Object*>(nullptr)); }, "DelayedCall with null");
    expectNamed([&] { tweens.Sequence(Ref<GameObject>()); }, "Sequence with an empty Ref");
    EXPECT_TRUE(tweens.Float(0, 1, 1, [](float) {}, NoTarget).IsActive());
}

TEST(TweenKill, KillingAGameObjectTakesTheTweensOfItsTransform) {
    SceneSystem scenes;
    TweenSystem tweens;
    TweenClock clock{tweens};
    GameObject& coin = GameObject::Create(scenes.ActiveScene(), "Coin");
    GameObject& other = GameObject::Create(scenes.ActiveScene(), "Other");
    Probe p;
    // The targets differ: the move belongs to the Transform, the watched tween to the GameObject.
    // Kill and IsTweening on the object cover both, hence the 2.
    tweens.Move(coin.GetTransform(), {0, 3, 0}, 1).OnComplete([&p] { ++p.completes; });
    Watched(tweens, p, coin);
    TweenHandle untouched = tweens.Scale(other.GetTransform(), 2.0f, 1);
    clock.Run(0.2);
    EXPECT_TRUE(tweens.IsTweening(coin));

    EXPECT_EQ(tweens.Kill(coin), 2);
    EXPECT_FALSE(tweens.IsTweening(coin));
    EXPECT_EQ(p.completes, 0);
    EXPECT_TRUE(untouched.IsActive());
    // Completing reaches from object to transform in the same way: 0.8 s early, the scale jumps to
    // 2.
    EXPECT_EQ(tweens.Kill(Ref<GameObject>(other), true), 1);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalScale().x, 2.0f);
}
