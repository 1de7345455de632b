/*
 * Tests signal routes declared on a dependency container, which connect a signal to a method, a
 * fixed object or a callable. A route is only noted when it is bound; Start subscribes it on the
 * bus, and a missing declaration or bus is reported there. Routes to a type resolve their target
 * at each fire, so the target may be created late or change in between. Routes last until their
 * container is disposed, even when the bus belongs to a parent.
 */
#include "platform/di/container.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Platform {
namespace {

struct LevelLoaded {};
struct TokenTriggered {
    int token;
};

class BaseMediator {
public:
    virtual ~BaseMediator() = default;
    // Takes no parameter, unlike the token handler below; a route accepts both forms and drops the
    // payload for this one.
    void OnLevelLoaded() { log.push_back(name + ".OnLevelLoaded"); }
    std::vector<std::string> log;
    std::string name = "mediator";
};
class Mediator final : public BaseMediator {
public:
    // Counts constructions to show when the container creates the object. It is static, so a test
    // that reads it must first set it to zero.
    static inline int made = 0;
    Mediator() { ++made; }
    void OnTokenTriggered(const TokenTriggered& s) { log.push_back("token " + std::to_string(s.token)); }
};

TEST(SignalRoute, ResolvesItsHandlerAtEveryFire) {
    Mediator::made = 0;
    Container c;
    c.InstallSignalBus();
    c.Resolve<SignalBus>().DeclareSignal<TokenTriggered>();
    // Bound before the mediator itself, which works because the target is looked up only when the
    // signal fires.
    c.BindSignal<TokenTriggered>().ToMethod<Mediator>(&Mediator::OnTokenTriggered);
    c.Bind<Mediator>().AsSingle();  // lazy: exists only once a signal needs it
    c.Start();
    EXPECT_EQ(Mediator::made, 0);
    c.Resolve<SignalBus>().Fire(TokenTriggered{4});
    // Checked before the Resolve below, which would itself create the mediator and hide a route
    // that never did.
    ASSERT_EQ(Mediator::made, 1);
    EXPECT_EQ(c.Resolve<Mediator>().log, (std::vector<std::string>{"token 4"}));
}

TEST(SignalRoute, FollowsWhateverTheBindingYieldsAtFireTime) {
    BaseMediator a, b;
    a.name = "a";
    b.name = "b";
    // Still null when the container starts, so a route that resolved its target at that point
    // would have no object to call.
    BaseMediator* current = nullptr;
    Container c;
    c.InstallSignalBus();
    c.Resolve<SignalBus>().DeclareSignal<LevelLoaded>();
    c.BindSignal<LevelLoaded>().ToMethod<BaseMediator>(&BaseMediator::OnLevelLoaded);
    c.Bind<BaseMediator>().FromMethod([&](Container&) { return current; });  // asked again at each resolve
    c.Start();
    current = &a;
    c.Resolve<SignalBus>().Fire(LevelLoaded{});
    current = &b;
    c.Resolve<SignalBus>().Fire(LevelLoaded{});
    // Each object saw only the fire that happened while it was the current one.
    EXPECT_EQ(a.log, (std::vector<std::string>{"a.OnLevelLoaded"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"b.OnLevelLoaded"}));
}

TEST(SignalRoute, MayBeBoundBeforeAnotherInstallerDeclaresTheSignal) {
    Container c;
    c.InstallSignalBus();
    c.Bind<Mediator>().AsSingle();
    c.BindSignal<LevelLoaded>().ToMethod<Mediator>(&BaseMediator::OnLevelLoaded);  // method of a base
    c.Resolve<SignalBus>().DeclareSignal<LevelLoaded>();  // the level loader's installer runs later
    // The first moment at which the declaration has to exist; the route above was bound without
    // it.
    c.Start();
    c.Resolve<SignalBus>().Fire(LevelLoaded{});
    EXPECT_EQ(c.Resolve<Mediator>().log, (std::vector<std::string>{"mediator.OnLevelLoaded"}));
}

TEST(SignalRoute, WithoutAnyDeclarationStartFailsNamingTheSignal) {
    Container c;
    c.InstallSignalBus();
    c.Bind<Mediator>().AsSingle();
    c.BindSignal<LevelLoaded>().ToMethod<Mediator>(&BaseMediator::OnLevelLoaded);
    try {
        // The message is the one the bus gives for a direct Subscribe, since Start makes the same
        // kind of subscription.
        c.Start();
        FAIL() << "expected an undeclared-signal error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Subscribed to undeclared signal 'LevelLoaded'");
    }
}

TEST(SignalRoute, SceneRoutesOnTheProjectBusEndWithTheSceneContainer) {
    // Runs the same steps twice, since the route must behave alike on a scene bus that hands
    // signals to its parent and on the project's bus itself.
    for (const bool sceneHasItsOwnBus : {true, false}) {
        Container project;
        project.InstallSignalBus();
        project.Resolve<SignalBus>().DeclareSignal<TokenTriggered>().OptionalSubscriber();
        project.Start();
        SignalBus& projectBus = project.Resolve<SignalBus>();

        auto scene = project.CreateChild();
        if (sceneHasItsOwnBus) scene->InstallSignalBus();
        scene->Bind<Mediator>().AsSingle();
        scene->BindSignal<TokenTriggered>().ToMethod<Mediator>(&Mediator::OnTokenTriggered);
        scene->Start();
        // Without a bus of its own the scene finds the project's through the parent chain, so both
        // names then mean the same object.
        SignalBus& sceneBus = scene->Resolve<SignalBus>();
        if (sceneHasItsOwnBus) {
            EXPECT_EQ(sceneBus.Parent(), &projectBus);
            EXPECT_NE(&sceneBus, &projectBus);
        }

        projectBus.Fire(TokenTriggered{1});
        sceneBus.Fire(TokenTriggered{2});
        // The scene bus has no declaration for this signal, so token 2 travels up to the project
        // bus and arrives once, not twice.
        EXPECT_EQ(scene->Resolve<Mediator>().log, (std::vector<std::string>{"token 1", "token 2"})) << sceneHasItsOwnBus;

        // The container object still exists after this call, so the empty count below is the work
        // of Dispose and not of the destructor.
        scene->Dispose();
        EXPECT_EQ(projectBus.SubscriberCount<TokenTriggered>(), 0u) << sceneHasItsOwnBus;
        EXPECT_NO_THROW(projectBus.Fire(TokenTriggered{3})) << "no route may reach the disposed scene";
    }
}

// Several instances registered only under a shared interface each get their own signal.
TEST(SignalRoute, FixedInstancesAndCallablesReceiveTheirSignals) {
    // Declared before the container that is given their addresses, so they outlive it.
    Mediator first, second;
    std::vector<int> seen;
    Container c;
    c.InstallSignalBus();
    c.Resolve<SignalBus>().DeclareSignal<TokenTriggered>();
    c.Resolve<SignalBus>().DeclareSignal<LevelLoaded>();
    c.BindInterfacesTo<Mediator, BaseMediator>().FromInstance(&first);
    c.BindInterfacesTo<Mediator, BaseMediator>().FromInstance(&second);
    // Names the object directly, because a lookup by type could not tell the two instances apart.
    c.BindSignal<TokenTriggered>().ToMethod(first, &Mediator::OnTokenTriggered);
    c.BindSignal<LevelLoaded>().ToMethod(second, &BaseMediator::OnLevelLoaded);
    // A second route for the same signal, so token 5 has to reach both the object and the
    // callable.
    c.BindSignal<TokenTriggered>().To([&](const TokenTriggered& s) { seen.push_back(s.token); });
    c.Start();
    c.Resolve<SignalBus>().Fire(TokenTriggered{5});
    c.Resolve<SignalBus>().Fire(LevelLoaded{});
    EXPECT_EQ(first.log, (std::vector<std::string>{"token 5"}));
    EXPECT_EQ(second.log, (std::vector<std::string>{"mediator.OnLevelLoaded"}));
    EXPECT_EQ(seen, (std::vector<int>{5}));
    c.Dispose();
    EXPECT_THROW(c.TryResolve<SignalBus>(), std::logic_error) << "a disposed container holds nothing any more";
}

TEST(SignalRoute, NeedsABusSomewhereUpTheChain) {
    Container c;
    c.Bind<Mediator>().AsSingle();
    c.BindSignal<LevelLoaded>().ToMethod<Mediator>(&BaseMediator::OnLevelLoaded);
    try {
        c.Start();
        FAIL() << "expected a missing-bus error";
    } catch (const std::logic_error& e) {
        // A missing bus gives a logic_error naming the binding call, whereas an undeclared signal
        // gives a runtime_error.
        EXPECT_NE(std::string(e.what()).find("BindSignal<LevelLoaded>"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Velmora::Platform
