/*
 * Exercises a typed signal bus on which a signal must be declared before it can be fired or
 * subscribed to. The tests cover delivery order and payload, then changes to the subscriber list
 * while a fire is running: removal, addition, nesting and exceptions. The last group links a child
 * bus to a parent, where a signal is handled by the nearest bus that declares it, looking upwards
 * only. Most handlers append to a local log, so one comparison shows both who was called and in
 * what order.
 */
#include "platform/di/signal_bus.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Platform::SignalSamples {
// Lives in a nested namespace, yet the error texts expected below carry only the bare type name.
struct LevelLoadedSignal {};
struct TokenTriggeredSignal {
    int token;
};
}  // namespace Velmora::Platform::SignalSamples

namespace Velmora::Platform {
namespace {

using SignalSamples::LevelLoadedSignal;
using SignalSamples::TokenTriggeredSignal;
using Strings = std::vector<std::string>;

TEST(SignalDeclaration, FiringAnUndeclaredSignalNamesIt) {
    SignalBus bus;
    // Declares a different signal, so the errors below show that declaration counts per type and
    // not for the bus as a whole.
    bus.DeclareSignal<TokenTriggeredSignal>();
    try {
        bus.Fire(LevelLoadedSignal{});
        FAIL() << "expected an undeclared-signal error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Fired undeclared signal 'LevelLoadedSignal'");
    }
    try {
        // Subscribing is refused as firing is, with its own wording, so a listener for an
        // undeclared signal does not wait silently for ever.
        bus.Subscribe<LevelLoadedSignal>([](const LevelLoadedSignal&) {});
        FAIL() << "expected an undeclared-signal error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Subscribed to undeclared signal 'LevelLoadedSignal'");
    }
}

TEST(SignalDeclaration, DeclaredSignalWithoutSubscriberFiresIntoNothing) {
    SignalBus bus;
    bus.DeclareSignal<LevelLoadedSignal>();
    EXPECT_TRUE(bus.DeclareSignal<TokenTriggeredSignal>().OptionalSubscriber().IsSubscriberOptional());
    // Declaring the same signal again is accepted and gives its settings back. The optional flag
    // set on the other signal has not spread to this one.
    EXPECT_FALSE(bus.DeclareSignal<LevelLoadedSignal>().IsSubscriberOptional());
    EXPECT_NO_THROW(bus.Fire(LevelLoadedSignal{}));
    // Neither signal has a subscriber here, so firing is quiet whether or not the subscriber was
    // marked optional.
    EXPECT_NO_THROW(bus.Fire(TokenTriggeredSignal{3}));
}

TEST(SignalFire, ReachesSubscribersInOrderWithThePayload) {
    SignalBus bus;
    bus.DeclareSignal<TokenTriggeredSignal>();
    Strings log;
    bus.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal& s) { log.push_back("a" + std::to_string(s.token)); });
    // Only the second handle is kept, because only that subscription is removed later.
    const SignalHandle b =
        bus.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal& s) { log.push_back("b" + std::to_string(s.token)); });
    bus.Fire(TokenTriggeredSignal{7});
    EXPECT_TRUE(bus.Unsubscribe<TokenTriggeredSignal>(b));
    // A handle that has already been removed yields false and does not throw.
    EXPECT_FALSE(bus.Unsubscribe<TokenTriggeredSignal>(b));
    bus.Fire(TokenTriggeredSignal{8});
    // Token 7 reaches both in the order of subscription; after b is removed, token 8 reaches only
    // a.
    EXPECT_EQ(log, (Strings{"a7", "b7", "a8"}));
}

// A subscriber removed during a fire is not called afterwards in that fire; one added
// during a fire waits for the next.
TEST(SignalFire, SkipsWhatAHandlerRemovedAndDefersWhatItAdded) {
    SignalBus bus;
    bus.DeclareSignal<LevelLoadedSignal>();
    Strings log;
    // Both handles are declared before the handler that captures them by reference, since their
    // values exist only once Subscribe has returned.
    SignalHandle b = 0;
    SignalHandle self = 0;
    bool first = true;
    self = bus.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) {
        log.push_back("a");
        // Should the removed handler wrongly run again, it would log a second "a" but not add
        // another "c", which keeps the failure easy to read.
        if (!first) return;
        first = false;
        bus.Unsubscribe<LevelLoadedSignal>(b);     // later in the list: not called any more
        bus.Unsubscribe<LevelLoadedSignal>(self);  // itself: safe while running
        bus.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) { log.push_back("c"); });  // next time
    });
    b = bus.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) { log.push_back("b"); });
    bus.Fire(LevelLoadedSignal{});
    // Marks the border between the two fires in the log.
    log.push_back("|");
    bus.Fire(LevelLoadedSignal{});
    // In the first fire a runs, b is skipped and c has to wait; in the second only c is left.
    EXPECT_EQ(log, (Strings{"a", "|", "c"}));
    EXPECT_EQ(bus.SubscriberCount<LevelLoadedSignal>(), 1u);
}

// The usual reason for the rule: the first handler destroys the object the second is
// bound to (a token that takes a neighbour with it).
TEST(SignalFire, NeverCallsASubscriberDestroyedEarlierInTheSameFire) {
    struct Counter {
        void OnToken(const TokenTriggeredSignal& s) { seen.push_back(s.token); }
        std::vector<int> seen;
    };
    SignalBus bus;
    bus.DeclareSignal<TokenTriggeredSignal>();
    auto doomed = std::make_unique<Counter>();
    Counter survivor;
    bus.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal&) {
        // On the second fire the object is already gone, and dereferencing the empty pointer below
        // would be undefined behaviour.
        if (!doomed) return;
        // Must come before the reset, because the object itself is the key by which the
        // subscription is found.
        bus.Unsubscribe<TokenTriggeredSignal>(*doomed, &Counter::OnToken);
        doomed.reset();
    });
    // Subscribed after the destroying handler, so its turn would come later in the same fire, when
    // the object no longer exists.
    bus.Subscribe<TokenTriggeredSignal>(*doomed, &Counter::OnToken);
    bus.Subscribe<TokenTriggeredSignal>(survivor, &Counter::OnToken);
    bus.Fire(TokenTriggeredSignal{1});
    bus.Fire(TokenTriggeredSignal{2});
    EXPECT_EQ(survivor.seen, (std::vector<int>{1, 2}));
    // The destroying handler and the survivor remain.
    EXPECT_EQ(bus.SubscriberCount<TokenTriggeredSignal>(), 2u);
}

TEST(SignalFire, ARemovalInsideANestedFireHoldsForTheOuterFireToo) {
    SignalBus bus;
    bus.DeclareSignal<TokenTriggeredSignal>();
    Strings log;
    SignalHandle b = 0;
    bus.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal& s) {
        log.push_back("a" + std::to_string(s.token));
        // Only token 1 fires again; token 2 passes this test by and so ends the recursion.
        if (s.token == 1) {
            bus.Unsubscribe<TokenTriggeredSignal>(b);
            bus.Fire(TokenTriggeredSignal{2});
        }
    });
    b = bus.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal& s) { log.push_back("b" + std::to_string(s.token)); });
    bus.Fire(TokenTriggeredSignal{1});
    // Without the rule, b would log "b2" in the nested fire or "b1" when the outer fire goes on
    // after it.
    EXPECT_EQ(log, (Strings{"a1", "a2"}));
}

TEST(SignalFire, AThrowingHandlerLeavesTheBusUsable) {
    SignalBus bus;
    bus.DeclareSignal<LevelLoadedSignal>();
    int calls = 0;
    const SignalHandle h = bus.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) {
        ++calls;
        throw std::runtime_error("boom");
    });
    // The exception passes through Fire to the caller, so the bus has to end its firing state on
    // that path too.
    EXPECT_THROW(bus.Fire(LevelLoadedSignal{}), std::runtime_error);
    EXPECT_TRUE(bus.Unsubscribe<LevelLoadedSignal>(h));
    EXPECT_EQ(bus.SubscriberCount<LevelLoadedSignal>(), 0u) << "removal after the throw must take effect at once";
    // With the handler removed nothing throws, and the count of calls stays at 1.
    bus.Fire(LevelLoadedSignal{});
    EXPECT_EQ(calls, 1);
}

struct Listener {
    virtual ~Listener() = default;
    void OnToken(const TokenTriggeredSignal& s) { tokens.push_back(s.token); }
    std::vector<int> tokens;
};
// Subscribing this type with &Listener::OnToken passes an object and a method pointer of different
// classes, which the bus has to accept.
struct DerivedListener : Listener {};

TEST(SignalFire, MemberSubscriptionsAreRemovedByObjectAndMethod) {
    SignalBus bus;
    bus.DeclareSignal<TokenTriggeredSignal>();
    DerivedListener one, two;
    bus.Subscribe<TokenTriggeredSignal>(one, &Listener::OnToken);
    bus.Subscribe<TokenTriggeredSignal>(two, &Listener::OnToken);
    bus.Fire(TokenTriggeredSignal{1});
    // Both objects use the same method, so the object must be part of the key: one stops listening
    // while two still receives token 2.
    EXPECT_TRUE(bus.Unsubscribe<TokenTriggeredSignal>(one, &Listener::OnToken));
    EXPECT_FALSE(bus.Unsubscribe<TokenTriggeredSignal>(one, &Listener::OnToken));
    bus.Fire(TokenTriggeredSignal{2});
    EXPECT_EQ(one.tokens, (std::vector<int>{1}));
    EXPECT_EQ(two.tokens, (std::vector<int>{1, 2}));
}

// ---- parent and child buses --------------------------------------------------------------

TEST(SignalHierarchy, ChildSubscribesAndFiresOnTheParentsDeclaration) {
    SignalBus parent;
    parent.DeclareSignal<TokenTriggeredSignal>();
    Strings log;
    parent.Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal&) { log.push_back("parent"); });
    // Held by pointer so that the child can be destroyed in the middle of the test while the
    // parent lives on.
    auto child = std::make_unique<SignalBus>(&parent);
    child->Subscribe<TokenTriggeredSignal>([&](const TokenTriggeredSignal&) { log.push_back("child"); });
    // The child has no declaration of its own, so its subscription is placed on the parent and
    // counted there.
    EXPECT_EQ(parent.SubscriberCount<TokenTriggeredSignal>(), 2u);

    parent.Fire(TokenTriggeredSignal{1});
    child->Fire(TokenTriggeredSignal{2});
    // Each fire reaches both handlers, whichever bus it was started on.
    EXPECT_EQ(log, (Strings{"parent", "child", "parent", "child"}));

    child.reset();
    log.clear();
    parent.Fire(TokenTriggeredSignal{3});
    EXPECT_EQ(log, (Strings{"parent"})) << "a destroyed child must take its subscriptions back";
}

TEST(SignalHierarchy, ChildUnsubscribesWhatItPlacedOnTheParent) {
    SignalBus parent;
    parent.DeclareSignal<TokenTriggeredSignal>();
    // Declared after the parent, so it is destroyed first and can still withdraw subscriptions
    // from it.
    SignalBus child(&parent);
    Listener listener;
    const SignalHandle h = child.Subscribe<TokenTriggeredSignal>([](const TokenTriggeredSignal&) {});
    child.Subscribe<TokenTriggeredSignal>(listener, &Listener::OnToken);
    // The removal goes through the child that made the subscription, although the entry sits on
    // the parent.
    EXPECT_TRUE(child.Unsubscribe<TokenTriggeredSignal>(h));
    EXPECT_TRUE(child.Unsubscribe<TokenTriggeredSignal>(listener, &Listener::OnToken));
    EXPECT_EQ(parent.SubscriberCount<TokenTriggeredSignal>(), 0u);
    parent.Fire(TokenTriggeredSignal{1});
    EXPECT_TRUE(listener.tokens.empty());
}

TEST(SignalHierarchy, ChildDeclarationShadowsTheParents) {
    SignalBus parent;
    parent.DeclareSignal<LevelLoadedSignal>();
    SignalBus child(&parent);
    child.DeclareSignal<LevelLoadedSignal>();
    Strings log;
    parent.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) { log.push_back("parent"); });
    child.Subscribe<LevelLoadedSignal>([&](const LevelLoadedSignal&) { log.push_back("child"); });
    // The search ends at the child's own declaration, so the parent's subscriber hears nothing.
    child.Fire(LevelLoadedSignal{});
    EXPECT_EQ(log, (Strings{"child"}));
}

TEST(SignalHierarchy, ParentDoesNotSeeChildDeclarations) {
    SignalBus parent;
    SignalBus child(&parent);
    child.DeclareSignal<LevelLoadedSignal>();
    EXPECT_FALSE(parent.IsDeclared<LevelLoadedSignal>());
    // Firing on the parent fails even though a child knows the signal, because the search does not
    // go downwards.
    EXPECT_THROW(parent.Fire(LevelLoadedSignal{}), std::runtime_error);
}

}  // namespace
}  // namespace Velmora::Platform
