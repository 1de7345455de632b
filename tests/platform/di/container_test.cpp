/*
 * Checks the container's promises on lifecycle, creation, scene objects, lookup, restricted
 * bindings and type names. Bindings come first, Start then builds the eager services and
 * initialises them, Tick and FixedTick run them, and Dispose or the destructor takes them down.
 * The lifecycle tests bind a journal that outlives the container, let services write their calls
 * into it and compare the whole log, so a missing, extra or misplaced call fails. Elsewhere the
 * tests also watch counters, addresses and error texts.
 */
#include "platform/di/container.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Velmora::Platform {
namespace {

using Strings = std::vector<std::string>;

// Everything the fixture types do is written here, so a test reads the call order.
struct Journal {
    Strings lines;
    int constructions = 0;
};

// A service that records its lifecycle calls under its name.
class Recorder : public IInitializable, public IDisposable, public ITickable, public IFixedTickable {
public:
    Recorder(Journal& j, std::string name) : _journal(j), _name(std::move(name)) { ++_journal.constructions; }
    // The destructor writes to the journal by reference, so a journal has to outlive its
    // recorders. The tests declare it before the container, which C++ then destroys first.
    ~Recorder() override { _journal.lines.push_back(_name + ".~"); }
    void Initialize() override { _journal.lines.push_back(_name + ".Initialize"); }
    void Dispose() override { _journal.lines.push_back(_name + ".Dispose"); }
    void Tick() override { _journal.lines.push_back(_name + ".Tick"); }
    void FixedTick() override { _journal.lines.push_back(_name + ".FixedTick"); }

protected:
    Journal& _journal;
    std::string _name;
};

// Three distinct container-built types, each taking the journal from the container.
class First : public Recorder {
public:
    explicit First(const Container& c) : Recorder(c.Resolve<Journal>(), "First") {}
};
class Third : public Recorder {
public:
    explicit Third(const Container& c) : Recorder(c.Resolve<Journal>(), "Third") {}
};
// Created before First when First asks for it, but registered last.
class Second : public Recorder {
public:
    explicit Second(const Container& c) : Recorder(c.Resolve<Journal>(), "Second") {}
};
class FirstNeedsThird : public Recorder {
public:
    // The body resolves Third while First is still being constructed, so Third is finished first
    // although the test registers it last.
    explicit FirstNeedsThird(const Container& c) : Recorder(c.Resolve<Journal>(), "First") { c.Resolve<Third>(); }
};

class ThrowingOnDispose : public Recorder {
public:
    explicit ThrowingOnDispose(const Container& c) : Recorder(c.Resolve<Journal>(), "Thrower") {}
    void Dispose() override {
        // Logged before the throw, so the journal shows the call even though it fails.
        Recorder::Dispose();
        throw std::runtime_error("save file locked");
    }
};

TEST(ContainerLifecycle, InitializeTickAndFixedTickFollowRegistrationNotCreation) {
    Journal journal;
    Container c;
    c.Bind<Journal>().FromInstance(&journal);
    c.Bind<FirstNeedsThird>().AsSingle().NonLazy();  // creates Third while being built
    c.Bind<Second>().AsSingle().NonLazy();
    // Not marked NonLazy, yet it is initialised with the others, because FirstNeedsThird has
    // already brought it to life. By construction it would come first, by registration it comes
    // last.
    c.Bind<Third>().AsSingle();
    c.Start();
    EXPECT_EQ(journal.lines, (Strings{"First.Initialize", "Second.Initialize", "Third.Initialize"}));

    journal.lines.clear();
    c.FixedTick();
    c.Tick();
    EXPECT_EQ(journal.lines,
              (Strings{"First.FixedTick", "Second.FixedTick", "Third.FixedTick", "First.Tick", "Second.Tick", "Third.Tick"}));
}

TEST(ContainerLifecycle, ParentInitializesBeforeChild) {
    Journal journal;
    Container parent;
    parent.Bind<Journal>().FromInstance(&journal);
    parent.Bind<First>().AsSingle().NonLazy();
    auto child = parent.CreateChild();
    child->Bind<Second>().AsSingle().NonLazy();
    // Starting a child starts a parent that has not started, and does so before its own services
    // are initialised. A child's Initialize may thus rely on the parent's services being ready.
    child->Start();  // the parent has not started yet
    EXPECT_EQ(journal.lines, (Strings{"First.Initialize", "Second.Initialize"}));
    EXPECT_TRUE(parent.IsStarted());
}

TEST(ContainerLifecycle, DisposeRunsInReverseEvenPastAThrowThenDestroysOwned) {
    Journal journal;
    Container c;
    c.Bind<Journal>().FromInstance(&journal);
    c.Bind<First>().AsSingle().NonLazy();
    c.Bind<ThrowingOnDispose>().AsSingle().NonLazy();
    c.Bind<Third>().AsSingle().NonLazy();
    c.Start();
    journal.lines.clear();

    // Dispose reports failures as texts instead of throwing, so one failing service does not keep
    // First from being disposed.
    const Strings failures = c.Dispose();
    // Two passes, both in reverse: destructors run when the last Dispose is over, so a service may
    // still use another one in its Dispose.
    EXPECT_EQ(journal.lines, (Strings{"Third.Dispose", "Thrower.Dispose", "First.Dispose", "Third.~", "Thrower.~", "First.~"}));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Dispose of 'ThrowingOnDispose' failed: save file locked");
    journal.lines.clear();
    EXPECT_TRUE(c.Dispose().empty());
    EXPECT_TRUE(journal.lines.empty()) << "a second Dispose must do nothing";
}

TEST(ContainerLifecycle, DestructorDisposesWhatWasNotDisposed) {
    Journal journal;
    {
        Container c;
        c.Bind<Journal>().FromInstance(&journal);
        c.Bind<First>().AsSingle().NonLazy();
        c.Start();
    }
    EXPECT_EQ(journal.lines, (Strings{"First.Initialize", "First.Dispose", "First.~"}));
}

TEST(ContainerLifecycle, ChildDisposeLeavesTheParentAlone) {
    Journal journal;
    Container parent;
    parent.Bind<Journal>().FromInstance(&journal);
    parent.Bind<First>().AsSingle().NonLazy();
    auto child = parent.CreateChild();
    child->Bind<Second>().AsSingle().NonLazy();
    child->Start();
    journal.lines.clear();
    // Destroying the child disposes what the child bound. First was started along with it but
    // belongs to the parent, so no line of First may appear.
    child.reset();
    EXPECT_EQ(journal.lines, (Strings{"Second.Dispose", "Second.~"}));
    journal.lines.clear();
    parent.Tick();
    EXPECT_EQ(journal.lines, (Strings{"First.Tick"})) << "the child's tickables must be gone, the parent's kept";
}

TEST(ContainerLifecycle, InstanceFirstResolvedAfterStartIsInitializedAtOnce) {
    Journal journal;
    Container c;
    c.Bind<Journal>().FromInstance(&journal);
    c.Bind<First>().AsSingle();  // lazy
    c.Bind<Second>().AsSingle().NonLazy();
    c.Start();
    EXPECT_EQ(journal.lines, (Strings{"Second.Initialize"}));
    // Start is over, so Initialize runs during this Resolve. First then joins the tick list at its
    // end: it ticks after Second although it was registered before it.
    c.Resolve<First>();
    c.Tick();
    EXPECT_EQ(journal.lines, (Strings{"Second.Initialize", "First.Initialize", "Second.Tick", "First.Tick"}));
}

TEST(ContainerLifecycle, ExistingInstancesJoinTheListsAtStartWithoutBeingOwned) {
    Journal journal;
    Recorder scene(journal, "Scene");
    {
        Container c;
        c.Bind<Journal>().FromInstance(&journal);
        c.BindInterfacesAndSelfTo<Recorder, IInitializable, IDisposable>().FromInstance(&scene);
        c.Start();
        c.Dispose();
    }
    EXPECT_EQ(journal.lines, (Strings{"Scene.Initialize", "Scene.Dispose"})) << "not destroyed by the container";
}

// ---- creation --------------------------------------------------------------------------

struct Counted {
    // One counter shared by the derived types, so it has to be reset before each case.
    static inline int made = 0;
    Counted() { ++made; }
};
struct Eager : Counted {};
struct Lazy : Counted {};

TEST(ContainerCreation, EagerSinglesExistAtStartLazyOnesOnFirstUse) {
    // The last case is the least obvious: without AsSingle each request builds a new object, so
    // Start makes one and the two resolves make two more, 3 in total.
    struct {
        bool eager;
        bool single;
        int afterStart;
        int afterTwoResolves;
    } const cases[] = {{true, true, 1, 1}, {false, true, 0, 1}, {false, false, 0, 2}, {true, false, 1, 3}};
    for (const auto& k : cases) {
        Counted::made = 0;
        Container c;
        auto b = c.Bind<Lazy>();
        if (k.single) b.AsSingle();
        if (k.eager) b.NonLazy();
        c.Start();
        EXPECT_EQ(Counted::made, k.afterStart) << "eager " << k.eager << " single " << k.single;
        Lazy* a = &c.Resolve<Lazy>();
        Lazy* z = &c.Resolve<Lazy>();
        EXPECT_EQ(Counted::made, k.afterTwoResolves) << "eager " << k.eager << " single " << k.single;
        EXPECT_EQ(a == z, k.single);
    }
}

struct IAudio {
    virtual ~IAudio() = default;
};
struct IHaptics {
    virtual ~IHaptics() = default;
};
struct Feedback : IAudio, IHaptics {
    static inline int made = 0;
    Feedback() { ++made; }
};

TEST(ContainerCreation, OneSingleServesItsOwnTypeAndEveryInterface) {
    Feedback::made = 0;
    Container c;
    c.BindInterfacesAndSelfTo<Feedback, IAudio, IHaptics>().AsSingle().NonLazy();
    c.Start();
    Feedback& self = c.Resolve<Feedback>();
    // static_cast moves the pointer to the right base. The two bases lie at different addresses
    // inside the object, so the container has to make the same shift for each interface; handing
    // out the raw address would fail one of these checks.
    EXPECT_EQ(&c.Resolve<IAudio>(), static_cast<IAudio*>(&self));
    EXPECT_EQ(&c.Resolve<IHaptics>(), static_cast<IHaptics*>(&self));
    EXPECT_EQ(Feedback::made, 1);
}

TEST(ContainerCreation, InterfacesOnlyBindingHidesTheConcreteType) {
    Container c;
    c.BindInterfacesTo<Feedback, IAudio, IHaptics>().AsSingle();
    EXPECT_EQ(c.TryResolve<Feedback>(), nullptr);
    // dynamic_cast leads back from each interface to the whole object, which allows a comparison
    // although the concrete type cannot be resolved here. Equal results mean both interfaces share
    // one instance.
    EXPECT_EQ(dynamic_cast<Feedback*>(&c.Resolve<IAudio>()), dynamic_cast<Feedback*>(&c.Resolve<IHaptics>()));
}

// Member injection runs after construction, so two services may refer to each other.
struct Ping;
struct Pong {
    Ping* ping = nullptr;
    // Called by the container on the finished object. Since it runs outside the constructor, the
    // object can already be handed to others.
    void Inject(const Container& c) { ping = &c.Resolve<Ping>(); }
};
struct Ping {
    Pong* pong = nullptr;
    void Inject(const Container& c) { pong = &c.Resolve<Pong>(); }
};
struct Loop {
    explicit Loop(const Container& c);
};
struct LoopBack {
    explicit LoopBack(const Container& c) { c.Resolve<Loop>(); }
};
// Each constructor waits for the other's finished object, so neither can complete, even though the
// test binds both as singles.
Loop::Loop(const Container& c) { c.Resolve<LoopBack>(); }

TEST(ContainerCreation, MemberInjectionResolvesMutualReferences) {
    Container c;
    c.Bind<Ping>().AsSingle();
    c.Bind<Pong>().AsSingle();
    // Ping is built, its Inject asks for Pong, and Pong's Inject asks for Ping again. That last
    // request must find the existing Ping, so a single has to be stored before its Inject runs.
    Ping& ping = c.Resolve<Ping>();
    ASSERT_NE(ping.pong, nullptr);
    EXPECT_EQ(ping.pong->ping, &ping);
}

// Transients that reach each other through Inject: each resolve would build a new one.
struct InjectedLoop;
struct InjectedLoopBack {
    void Inject(const Container& c);
};
struct InjectedLoop {
    void Inject(const Container& c) { c.Resolve<InjectedLoopBack>(); }
};
// Singles would end this ring, as Ping and Pong do; transients have nothing stored to return, so
// the container has to notice the repeat itself or recurse without end.
void InjectedLoopBack::Inject(const Container& c) { c.Resolve<InjectedLoop>(); }

// Injected only after it exists; the one it asks for is built from its constructor.
struct Middle {
    explicit Middle(const Container& c);
};
struct Outer {
    void Inject(const Container& c) { c.Resolve<Middle>(); }
};
// The request for Outer comes while Outer's Inject is still running. The container must therefore
// count an object as under creation until its Inject has returned, and not just its constructor.
Middle::Middle(const Container& c) { c.Resolve<Outer>(); }

TEST(ContainerCreation, ACycleIsReportedWithItsWholeChain) {
    const struct {
        const char* name;
        void (*bind)(Container&);
        void (*resolve)(Container&);
        const char* message;
    } cases[] = {
        {"constructors of singles",
         [](Container& c) {
             c.Bind<Loop>().AsSingle();
             c.Bind<LoopBack>().AsSingle();
         },
         [](Container& c) { c.Resolve<Loop>(); },
         "Circular dependency while creating 'Loop': 'Loop' -> 'LoopBack' -> 'Loop'"},
        {"Inject between transients",
         [](Container& c) {
             c.Bind<InjectedLoop>();
             c.Bind<InjectedLoopBack>();
         },
         [](Container& c) { c.Resolve<InjectedLoop>(); },
         "Circular dependency while creating 'InjectedLoop': 'InjectedLoop' -> 'InjectedLoopBack' -> 'InjectedLoop'"},
        {"Inject into a constructor",
         [](Container& c) {
             c.Bind<Outer>();
             c.Bind<Middle>();
         },
         [](Container& c) { c.Resolve<Outer>(); },
         "Circular dependency while creating 'Outer': 'Outer' -> 'Middle' -> 'Outer'"},
    };
    for (const auto& k : cases) {
        Container c;
        k.bind(c);
        try {
            k.resolve(c);
            ADD_FAILURE() << k.name << ": expected a cycle error";
        } catch (const std::logic_error& e) {
            // The chain starts and ends with the type that closes the ring. A cycle is a
            // logic_error, while a failed lookup is a runtime_error, so callers can tell the two
            // apart.
            EXPECT_STREQ(e.what(), k.message) << k.name;
        }
    }
}

// ---- scene objects ---------------------------------------------------------------------

// A view of a scene bound into the scene's container, which ticks and disposes it.
class TickingView final : public Component, public ITickable, public IFixedTickable, public IDisposable {
public:
    explicit TickingView(Journal& j) : _journal(j) {}
    void Tick() override { _journal.lines.push_back("View.Tick"); }
    void FixedTick() override { _journal.lines.push_back("View.FixedTick"); }
    void Dispose() override { _journal.lines.push_back("View.Dispose"); }

private:
    Journal& _journal;
};

TEST(ContainerSceneObjects, ADestroyedSceneObjectIsNeitherTickedNorDisposed) {
    Journal journal;
    SceneSystem scenes;
    GameObject& go = GameObject::Create(scenes.ActiveScene(), "HomeView");
    TickingView& view = go.AddComponent<TickingView>(journal);
    Container c;
    c.BindInterfacesAndSelfTo<TickingView, ITickable, IFixedTickable, IDisposable>().FromInstance(&view);
    c.Start();
    c.Tick();
    // After this the container's pointer leads to freed memory, so it cannot ask the object
    // whether it is alive and has to track that elsewhere.
    Object::DestroyImmediate(&go);  // its memory is released here

    c.Tick();
    c.FixedTick();
    EXPECT_TRUE(c.Dispose().empty());
    // The one line comes from the Tick before the destruction, which proves that the view had been
    // in the tick list.
    EXPECT_EQ(journal.lines, (Strings{"View.Tick"}));
}

TEST(ContainerSceneObjects, ResolvingADestroyedSceneObjectNamesTheBinding) {
    Journal journal;
    SceneSystem scenes;
    GameObject& go = GameObject::Create(scenes.ActiveScene(), "HomeView");
    Container c;
    c.Bind<TickingView>().FromInstance(&go.AddComponent<TickingView>(journal)).WithId("Home");
    c.BindInterfacesTo<TickingView, ITickable>().FromMethod([&](Container&) { return go.GetComponent<TickingView>(); }).AsSingle();
    c.Start();
    EXPECT_EQ(&c.Resolve<TickingView>("Home"), go.GetComponent<TickingView>());
    Object::DestroyImmediate(&go);

    try {
        c.Resolve<TickingView>("Home");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to resolve 'TickingView' (id 'Home'): the scene object bound as 'TickingView' has "
                               "been destroyed");
    }
    // TryResolve turns the same error into null, but ResolveAll throws and does not quietly leave
    // the dead object out.
    EXPECT_EQ(c.TryResolve<TickingView>("Home"), nullptr);
    EXPECT_THROW(c.ResolveAll<ITickable>(), std::runtime_error);
}

TEST(ContainerCreation, FactoryInstancesAreOwnedMethodInstancesAreNot) {
    Journal journal;
    Recorder outside(journal, "Outside");
    {
        Container c;
        // The factory hands over a unique_ptr and with it the ownership; the method returns a bare
        // pointer, and its object is disposed but not destroyed.
        c.Bind<Recorder>().FromFactory([&](Container&) { return std::make_unique<Recorder>(journal, "Made"); }).AsSingle();
        c.Bind<Recorder>().WithId("outside").FromMethod([&](Container&) { return &outside; }).AsSingle();
        c.Resolve<Recorder>();
        c.Resolve<Recorder>("outside");
    }
    // No Initialize lines, since Start was not called, but Dispose runs for the created instances
    // all the same, again in reverse.
    EXPECT_EQ(journal.lines, (Strings{"Outside.Dispose", "Made.Dispose", "Made.~"}));
}

TEST(ContainerCreation, BindingAfterStartIsRefused) {
    Container c;
    c.Start();
    EXPECT_THROW(c.Bind<Lazy>(), std::logic_error);
}

// ---- lookup ----------------------------------------------------------------------------

struct IAnalytics {
    virtual ~IAnalytics() = default;
    virtual std::string Name() const = 0;
};
struct NamedAnalytics : IAnalytics {
    explicit NamedAnalytics(std::string n) : name(std::move(n)) {}
    std::string Name() const override { return name; }
    std::string name;
};

Strings Names(const std::vector<IAnalytics*>& all) {
    Strings out;
    for (auto* a : all) out.push_back(a->Name());
    return out;
}

TEST(ContainerLookup, ResolveAllIsParentFirstThenOwnEachInRegistrationOrder) {
    NamedAnalytics social("social"), publisher("publisher"), attribution("attribution"), scene("scene");
    Container parent;
    parent.BindInterfacesTo<NamedAnalytics, IAnalytics>().FromInstance(&social);
    parent.BindInterfacesTo<NamedAnalytics, IAnalytics>().FromInstance(&publisher);
    parent.BindInterfacesTo<NamedAnalytics, IAnalytics>().FromInstance(&attribution);
    auto child = parent.CreateChild();
    child->BindInterfacesTo<NamedAnalytics, IAnalytics>().FromInstance(&scene);

    EXPECT_EQ(Names(parent.ResolveAll<IAnalytics>()), (Strings{"social", "publisher", "attribution"}));
    // ResolveAll and Resolve rank the two levels in opposite ways: the list begins with the
    // parent's bindings, a single lookup with the child's own.
    EXPECT_EQ(Names(child->ResolveAll<IAnalytics>()), (Strings{"social", "publisher", "attribution", "scene"}));
    EXPECT_EQ(parent.Resolve<IAnalytics>().Name(), "social") << "Resolve takes the first registered";
    EXPECT_EQ(child->Resolve<IAnalytics>().Name(), "scene") << "a child's own binding comes before its parent's";
}

struct Camera {
    std::string name;
};

TEST(ContainerLookup, IdentifiersSelectAmongBindingsOfOneType) {
    Camera main{"main"}, ui{"ui"}, plain{"plain"};
    Container c;
    c.Bind<Camera>().FromInstance(&main).WithId("MainCamera");
    c.Bind<Camera>().FromInstance(&plain);
    c.Bind<Camera>().WithId("UiCamera").FromInstance(&ui);
    EXPECT_EQ(&c.Resolve<Camera>("MainCamera"), &main);
    EXPECT_EQ(&c.Resolve<Camera>("UiCamera"), &ui);
    EXPECT_EQ(&c.Resolve<Camera>(), &plain) << "no id matches only bindings without an id";
    EXPECT_EQ(c.ResolveAll<Camera>("MainCamera"), (std::vector<Camera*>{&main}));
    EXPECT_EQ(c.TryResolve<Camera>("Missing"), nullptr);
    try {
        c.Resolve<Camera>("Missing");
        FAIL() << "expected a resolve error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to resolve 'Camera' (id 'Missing')");
    }
}

TEST(ContainerLookup, MissingBindingErrorNamesTheType) {
    Container c;
    try {
        c.Resolve<IAnalytics>();
        FAIL() << "expected a resolve error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to resolve 'IAnalytics' (no id)");
    }
}

TEST(ContainerLookup, ChildSeesParentBindingsButNotTheOtherWay) {
    Camera main{"main"}, overlay{"overlay"};
    Container parent;
    parent.Bind<Camera>().FromInstance(&main).WithId("MainCamera");
    auto child = parent.CreateChild();
    child->Bind<Camera>().FromInstance(&overlay).WithId("Overlay");
    // A lookup climbs from child to parent and not down, so a parent cannot come to depend on what
    // a child brings.
    EXPECT_EQ(&child->Resolve<Camera>("MainCamera"), &main);
    EXPECT_EQ(parent.TryResolve<Camera>("Overlay"), nullptr);
}

// ---- restricted bindings ---------------------------------------------------------------

struct Canvas {};

class BaseScene {
public:
    virtual ~BaseScene() = default;
    // Not virtual and inherited by GameScene, which therefore asks for the canvas through this
    // same code. What differs between the two is the type being injected.
    void Inject(const Container& c) { canvas = &c.Resolve<Canvas>("SceneCanvas"); }
    Canvas* canvas = nullptr;
};
class GameScene final : public BaseScene {};
class HomeView {
public:
    // The same request as in BaseScene, from a type unrelated to it: a refusal can then come from
    // the restriction alone.
    void Inject(const Container& c) { canvas = &c.Resolve<Canvas>("SceneCanvas"); }
    Canvas* canvas = nullptr;
};
// Built by the container; asks for the canvas while being constructed.
class SceneMediator {
public:
    // Asks before an Inject could run, so the container must already know which type it is
    // building during the constructor.
    explicit SceneMediator(const Container& c) { c.Resolve<Canvas>("SceneCanvas"); }
};

TEST(ContainerRestriction, InjectableOnlyIntoTheNamedTypeAndItsDerivedTypes) {
    Canvas canvas;
    Container parent;
    auto c = parent.CreateChild();
    c->Bind<Canvas>().FromInstance(&canvas).WithId("SceneCanvas").WhenInjectedInto<BaseScene>();

    GameScene scene;
    c->Inject(scene);
    EXPECT_EQ(scene.canvas, &canvas);
    BaseScene base;
    c->Inject(base);
    EXPECT_EQ(base.canvas, &canvas);

    HomeView view;
    try {
        c->Inject(view);
        FAIL() << "a view must not receive the scene canvas";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Unable to resolve 'Canvas' (id 'SceneCanvas'): it is injectable only into 'BaseScene', and "
                     "'HomeView' is being injected");
    }
    try {
        // A direct call has no object under injection, so a restricted binding cannot match. It
        // also shows that the type noted for the Inject above has been cleared, although that call
        // ended in an exception.
        c->Resolve<Canvas>("SceneCanvas");
        FAIL() << "resolving outside any injection must be refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("nothing is being injected"), std::string::npos) << e.what();
    }
    EXPECT_EQ(c->TryResolve<Canvas>("SceneCanvas"), nullptr);
}

TEST(ContainerRestriction, AppliesWhileTheContainerConstructsAnObject) {
    Canvas canvas;
    Container parent;
    parent.Bind<Canvas>().FromInstance(&canvas).WithId("SceneCanvas").WhenInjectedInto<BaseScene>();
    auto c = parent.CreateChild();  // the binding lives in the parent, the injection in the child
    c->Bind<SceneMediator>().AsSingle();
    // SceneMediator is not a BaseScene, so its constructor's request throws and the exception
    // passes out through Resolve. The container must still take the next binding and serve it.
    EXPECT_THROW(c->Resolve<SceneMediator>(), std::runtime_error);
    c->Bind<GameScene>().AsSingle();
    EXPECT_EQ(c->Resolve<GameScene>().canvas, &canvas) << "FromNew runs Inject with the new object as injectee";
}

TEST(ContainerRestriction, ExactDynamicTypeIsAcceptedThroughABaseReference) {
    Canvas canvas;
    Container c;
    c.Bind<Canvas>().FromInstance(&canvas).WithId("SceneCanvas").WhenInjectedInto<GameScene>();
    GameScene scene;
    // The static type here is BaseScene. The virtual destructor makes the class polymorphic, so
    // typeid on the reference yields GameScene, and the restriction has to be matched against
    // that.
    c.Inject(static_cast<BaseScene&>(scene));
    EXPECT_EQ(scene.canvas, &canvas);
    BaseScene plain;
    // Here the dynamic type is the base itself. The restriction admits the named type and types
    // derived from it, not its bases.
    EXPECT_THROW(c.Inject(plain), std::runtime_error);
}

// ---- type names ------------------------------------------------------------------------

}  // namespace
}  // namespace Velmora::Platform

namespace Velmora::Platform::TypeNameSamples {
// Declared in a named namespace, because the types above sit in an unnamed one and would not show
// that ordinary qualifiers are removed.
struct LevelLoadedSignal {};
template <typename T>
struct Box {};
}  // namespace Velmora::Platform::TypeNameSamples

namespace Velmora::Platform {
namespace {

TEST(TypeNames, QualifiersAreLeftOut) {
    EXPECT_EQ(ShortTypeName(typeid(TypeNameSamples::LevelLoadedSignal)), "LevelLoadedSignal");
    // The qualifier occurs twice, on the template and on its argument, so cutting the text at the
    // last '::' would not be enough.
    EXPECT_EQ(ShortTypeName(typeid(TypeNameSamples::Box<TypeNameSamples::LevelLoadedSignal>)), "Box<LevelLoadedSignal>");
    EXPECT_EQ(ShortTypeName(typeid(Canvas)), "Canvas");  // anonymous namespace
    EXPECT_EQ(ShortTypeName(typeid(int)), "int");
}

}  // namespace
}  // namespace Velmora::Platform
