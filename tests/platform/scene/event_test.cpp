/*
 * Checks what an Event does with its handlers when they are added, removed or run, above all when
 * a handler changes the event that is calling it. Handlers run in the order they were added, and
 * Remove takes either the handle that Add returned or the object and method given to it. During a
 * run, a removed handler loses its turn at once, while an added one waits for the next Invoke.
 * Destroying or replacing the event ends the run for the handlers still to come.
 */
#include "platform/scene/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Velmora::Platform::Event;
using Velmora::Platform::EventHandle;

TEST(Event, HandlersRunInOrderAndCanBeRemoved) {
    Event<int> e;
    std::vector<int> seen;
    const EventHandle first = e.Add([&](int v) { seen.push_back(v); });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Invoke(1);
    EXPECT_TRUE(e.Remove(first));
    EXPECT_FALSE(e.Remove(first));
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST(Event, AHandlerMayRemoveItselfOrALaterOneWhileRunning) {
    Event<> e;
    std::vector<std::string> seen;
    // The handles are known only after Add returns, so the lambda captures the variables by
    // reference and reads them when it runs.
    EventHandle self = 0, later = 0;
    self = e.Add([&] {
        seen.push_back("self");
        e.Remove(self);
        e.Remove(later);
    });
    e.Add([&] { seen.push_back("middle"); });
    later = e.Add([&] { seen.push_back("later"); });
    e.Invoke();
    e.Invoke();
    // In the first run "later" is removed before its turn comes; the second run has only "middle"
    // left.
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "middle", "middle"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, HandlersAddedWhileRunningStartWithTheNextInvocation) {
    Event<> e;
    int added = 0;
    // Each run of the outer handler adds one more inner handler. The second Invoke runs the one
    // added by the first and adds another that has not run yet, so the count is 1.
    e.Add([&] { e.Add([&] { ++added; }); });
    e.Invoke();
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(added, 1);
}

TEST(Event, MemberHandlersAreRemovedByObjectAndMethod) {
    struct Listener {
        int calls = 0;
        void OnPing(int) { ++calls; }
        void OnOther(int) { calls += 100; }
    } a, b;
    Event<int> e;
    e.Add(&a, &Listener::OnPing);
    e.Add(&b, &Listener::OnPing);
    e.Add(&a, &Listener::OnOther);
    // Both the object and the method must match: the other method of `a` still adds its 100, and
    // `b` still gets its ping.
    EXPECT_TRUE(e.Remove(&a, &Listener::OnPing));
    e.Invoke(0);
    EXPECT_EQ(a.calls, 100);
    EXPECT_EQ(b.calls, 1);
}

TEST(Event, AHandlerThatAddsManyHandlersStillReadsItsOwnState) {
    // Growing the list while a handler runs must not move the handler under its feet.
    Event<> e;
    std::vector<int> seen;
    const std::string label = "runner";
    e.Add([&e, &seen, label] {
        for (int i = 0; i < 64; ++i) e.Add([&seen] { seen.push_back(1); });
        seen.push_back(static_cast<int>(label.size()));
    });
    e.Invoke();
    EXPECT_EQ(seen, std::vector<int>{6});
    EXPECT_EQ(e.Count(), 65u);
    e.Invoke();
    EXPECT_EQ(seen.size(), 1u + 1u + 64u) << "the second run adds 64 more, which wait for the third";
}

TEST(Event, AHandlerMayDestroyTheEventItRunsIn) {
    // A button's click handler that destroys the button's object destroys the event that
    // is calling it: the later handlers of that run are dropped, nothing is touched after.
    struct Case {
        const char* name;
        bool nested;  // the destroying handler runs in an invocation started by a handler
    } cases[] = {{"one invocation", false}, {"nested invocation", true}};
    for (const auto& c : cases) {
        // The event is on the heap because a handler deletes it; the test itself must not use it
        // after Invoke returns.
        auto* e = new Event<int>;
        std::vector<std::string> seen;
        const std::string tag = "kept";  // held by the handler, read after the event is gone
        bool inner = false;
        e->Add([&, tag](int v) {
            // In the nested case Invoke(1) marks `inner` and calls Invoke(2), whose handler
            // deletes the event and logs "kept 2". The outer handler then resumes without an event
            // and may use only its own captures, so it logs and returns.
            if (c.nested && !inner) {
                inner = true;
                e->Invoke(v + 1);
                seen.push_back("outer after " + tag);
                return;
            }
            delete e;
            seen.push_back(tag + " " + std::to_string(v));
        });
        e->Add([&](int) { seen.push_back("later"); });
        e->Invoke(1);
        const std::vector<std::string> expected =
            c.nested ? std::vector<std::string>{"kept 2", "outer after kept"} : std::vector<std::string>{"kept 1"};
        EXPECT_EQ(seen, expected) << c.name;
    }
}

TEST(Event, ReplacingARunningEventStopsTheRunAndKeepsTheNewHandlers) {
    Event<> e;
    std::vector<std::string> seen;
    e.Add([&] {
        Event<> fresh;
        fresh.Add([&] { seen.push_back("fresh"); });
        // The handler replaces the list it is being called from, so "old later" is dropped from
        // this run and "fresh" waits for the next.
        e = std::move(fresh);
        seen.push_back("replaced");
    });
    e.Add([&] { seen.push_back("old later"); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"replaced", "fresh"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ACopyTakesTheHandlersButNotTheRunningInvocation) {
    Event<> e;
    Event<> copy;
    int calls = 0;
    e.Add([&] {
        ++calls;
        copy = e;  // while running
    });
    e.Invoke();
    // The copied handler assigns `e` to `copy` again, this time while `copy` is the one running.
    // It still ends up with a single handler, and the shared counter reaches 2.
    copy.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(copy.Count(), 1u);
}
