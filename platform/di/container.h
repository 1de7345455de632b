#pragma once
// The dependency container: installers register what the game is made of, the container
// creates it, hands it to whoever asks, and drives the lifecycle calls
// (Initialize / FixedTick / Tick / Dispose) in registration order.
//
// Sections: binding internals · Container · BindingBuilder · SignalRoute · template bodies.
//
// Resolving is a const operation (components take `const Container&` in their Inject),
// although it may create a lazy single on first use; that bookkeeping is internal.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/di/lifecycle.h"
#include "platform/di/signal_bus.h"
#include "platform/di/type_name.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {

class Container;
template <typename T>
class BindingBuilder;
template <typename S>
class SignalRoute;

// An object the container can inject: it has a public `Inject(Container&)` or
// `Inject(const Container&)`.
template <typename T>
concept Injectable = requires(T& object, Container& c) { object.Inject(c); };

// What FromNew can build: `T(Container&)` when T has it, else `T()`.
template <typename T>
concept NewConstructible =
    !std::is_abstract_v<T> && (std::is_constructible_v<T, Container&> || std::is_default_constructible_v<T>);

namespace DiDetail {

// The object being injected (or constructed) right now, for WhenInjectedInto checks.
struct Injectee {
    const std::type_info* staticType = nullptr;
    const std::type_info* dynamicType = nullptr;  // null while the object is being constructed
    const void* object = nullptr;
    const Object* sceneObject = nullptr;  // set for scene objects, which know their own type
    void (*raise)(const void*) = nullptr;  // throws `object` as a pointer to its static type

    template <typename T>
    static Injectee Of(const T* object) {
        Injectee who;
        who.staticType = &typeid(T);
        if constexpr (std::is_polymorphic_v<T>)
            if (object) who.dynamicType = &typeid(*object);
        if constexpr (std::is_base_of_v<Object, T>) who.sceneObject = object;
        who.object = object;
        who.raise = [](const void* p) { throw static_cast<const T*>(p); };
        return who;
    }
};

// True when the injectee is a U. Only code that knows the injectee's type can convert
// its pointer to U*, and only code that knows U can name U; a thrown `const T*` caught as
// `const U*` is the language's one bridge between the two (it matches exactly when U is
// T or a public base of T). The exact dynamic type is also accepted, for objects injected
// through a base reference. Runs only for restricted bindings, at injection time.
template <typename U>
bool IsInjectee(const Injectee& who) {
    if (who.dynamicType && *who.dynamicType == typeid(U)) return true;
    // A component injected through a template is passed as a plain component.
    if constexpr (std::is_base_of_v<Object, U>)
        if (who.sceneObject) return dynamic_cast<const U*>(who.sceneObject) != nullptr;
    try {
        who.raise(who.object);
    } catch (const U*) {
        return true;
    } catch (...) {
    }
    return false;
}

// How one Bind call obtains its instance; shared by every type that call registers.
struct Provider {
    const std::type_info* type = nullptr;  // the concrete type of the Bind call
    size_t order = 0;                      // registration order of the Bind call
    std::function<void*(Container&)> make;  // empty: no source given
    void (*destroy)(void*) = nullptr;       // set when the container owns what make returns
    void (*inject)(Container&, void*) = nullptr;
    void (*attach)(Container&, void*, size_t) = nullptr;  // joins the lifecycle lists
    const Object* (*sceneObject)(void*) = nullptr;        // the instance as a scene object, or null
    bool single = false;
    bool eager = false;              // NonLazy
    bool fixedInstance = false;      // FromInstance: exists already, taken at Start
    bool lifecycleContract = false;  // registered under a lifecycle interface: made at Start
    void* instance = nullptr;
    Ref<Object> life;  // set when the single instance is a scene object: it may be destroyed under us
};

// An entry of a lifecycle list. A scene object in it is held through its Ref and skipped
// once destroyed.
template <typename I>
struct LifecycleEntry {
    size_t order;
    I* item;
    Ref<Object> life;
    bool Alive() const { return life.IsUnset() || life.Alive(); }
};

struct Binding {
    std::type_index type;
    std::string id;
    Provider* provider;
    void* (*upcast)(void*);  // from the provider's concrete type to `type`
    bool (*allowed)(const Injectee&) = nullptr;
    const std::type_info* onlyInto = nullptr;
};

template <typename T, typename I>
void* Upcast(void* p) {
    return static_cast<I*>(static_cast<T*>(p));
}

template <typename T>
void Delete(void* p) {
    delete static_cast<T*>(p);
}

// The scene object behind an instance: statically when T is one, else through its
// dynamic type (an interface bound from a component). Only called on a live instance.
template <typename T>
const Object* SceneObjectOf(void* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const T*>(p);
    else if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const Object*>(static_cast<const T*>(p));
    else
        return nullptr;
}

template <typename I>
constexpr bool IsLifecycle = std::is_same_v<I, IInitializable> || std::is_same_v<I, IDisposable> ||
                             std::is_same_v<I, IFixedTickable> || std::is_same_v<I, ITickable>;

}  // namespace DiDetail

class Container {
public:
    Container() = default;
    ~Container();  // disposes first when Dispose has not run
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // A child resolves from itself first, then from this container. Its lifecycle lists
    // are its own. It must be disposed (or destroyed) before its parent.
    std::unique_ptr<Container> CreateChild();
    Container* Parent() const { return _parent; }

    // ---- registration (before Start) --------------------------------------------------
    // Each Bind call is one step of the registration order. Without a From... call the
    // container builds T itself (FromNew) when it can.
    template <typename T>
    BindingBuilder<T> Bind();
    // One instance under T and each listed interface.
    template <typename T, typename... Interfaces>
    BindingBuilder<T> BindInterfacesAndSelfTo();
    // One instance under each listed interface only.
    template <typename T, typename Interface, typename... Interfaces>
    BindingBuilder<T> BindInterfacesTo();

    // Registers this container's signal bus, eager; a child's bus has the parent's as its
    // parent.
    void InstallSignalBus();
    // Routes S to a handler resolved from this container at every fire.
    template <typename S>
    SignalRoute<S> BindSignal();

    // ---- resolution --------------------------------------------------------------------
    // The first binding of T with this id (own bindings in registration order, then the
    // parent's) that may be injected where we are. Throws when there is none.
    template <typename T>
    T& Resolve(std::string_view id = {}) const;
    // Same, nullptr instead of throwing (also when the binding is restricted elsewhere).
    template <typename T>
    T* TryResolve(std::string_view id = {}) const;
    // Every binding of T with this id: the parent's first, then our own, each group in
    // registration order.
    template <typename T>
    std::vector<T*> ResolveAll(std::string_view id = {}) const;

    // Calls object.Inject(*this) when it has one, with the object as the one being
    // injected (what WhenInjectedInto checks). Pass the object as its concrete type.
    template <typename T>
    void Inject(T& object);
    // Injects a scene component through the thunk its registered type provides, with
    // the component's own type seen by restricted bindings.
    void InjectComponent(Component& component, void (*inject)(Component&, Container&));

    // ---- lifecycle ---------------------------------------------------------------------
    // Starts the parent first if it has not started. Subscribes signal routes, creates
    // every eager single in registration order, then calls Initialize in registration
    // order. An instance created later (first resolved after Start) is initialised right
    // away and joins the end of the lists.
    void Start();
    void FixedTick();
    void Tick();
    // Takes back signal routes, calls Dispose in reverse registration order (each guarded:
    // a throwing Dispose does not stop the rest), then destroys owned instances, newest
    // first. Returns one "Dispose of 'Type' failed: ..." line per failure; the destructor
    // prints those to stderr. Running it again does nothing.
    std::vector<std::string> Dispose();
    // The same in two steps, for a scene: the dispose calls first, then the scene's
    // objects are destroyed (their OnDestroy may still use the instances, though nothing
    // resolves any more), then DeleteInstances. The destructor deletes what is left.
    std::vector<std::string> RunDisposeCalls();
    void DeleteInstances();

    bool IsStarted() const { return _state == State::Started; }
    bool IsDisposed() const { return _state == State::Disposed; }

private:
    template <typename>
    friend class BindingBuilder;
    template <typename>
    friend class SignalRoute;

    enum class State { Building, Started, Disposed };

    struct InjecteeScope {
        InjecteeScope(Container& c, const DiDetail::Injectee& who) : container(c), previous(c._injectee) {
            c._injectee = &who;
        }
        ~InjecteeScope() { container._injectee = previous; }
        Container& container;
        const DiDetail::Injectee* previous;
    };

    struct Route {
        std::string signalName;
        std::function<std::function<void()>(Container&, SignalBus&)> subscribe;  // returns the remover
    };

    template <typename T>
    static void AttachLifecycle(Container& c, void* p, size_t order);
    template <typename T>
    static void* MakeNew(Container& c);
    template <typename T>
    static void InjectInto(Container& c, void* p);

    template <typename T, typename... Contracts>
    BindingBuilder<T> AddBinding();
    DiDetail::Provider& NewProvider(const std::type_info& type);
    void AddContract(DiDetail::Provider& p, const std::type_info& type, void* (*upcast)(void*));

    void* ResolveRaw(const std::type_info& type, std::string_view id, bool required) const;
    void* FindOne(const std::type_info& type, std::string_view id, const DiDetail::Injectee* who,
                  const DiDetail::Binding*& refused, const DiDetail::Binding*& destroyed);
    void FindAll(const std::type_info& type, std::string_view id, const DiDetail::Injectee* who,
                 std::vector<void*>& out);
    void* Instance(DiDetail::Provider& p);
    void AddLifecycle(size_t order, const Ref<Object>& life, IInitializable* i, IDisposable* d, IFixedTickable* f,
                      ITickable* t);
    void AddRoute(Route route);
    void SubscribeRoute(const Route& route);

    Container* _parent = nullptr;
    State _state = State::Building;
    std::vector<std::unique_ptr<DiDetail::Provider>> _providers;
    std::vector<DiDetail::Binding> _bindings;
    std::unordered_map<std::type_index, std::vector<size_t>> _bindingsByType;
    std::vector<std::pair<void*, void (*)(void*)>> _owned;  // creation order
    std::vector<DiDetail::LifecycleEntry<IInitializable>> _initializables;
    std::vector<DiDetail::LifecycleEntry<IDisposable>> _disposables;
    std::vector<DiDetail::LifecycleEntry<IFixedTickable>> _fixedTickables;
    std::vector<DiDetail::LifecycleEntry<ITickable>> _tickables;
    std::vector<Route> _routes;
    std::vector<std::function<void()>> _routeRemovers;
    const DiDetail::Injectee* _injectee = nullptr;
    // What is being built or injected right now, outermost first (kept on the root
    // container, so a chain through a parent is seen whole).
    std::vector<const DiDetail::Provider*> _building;
};

// Returned by Bind...; each call refines every type that Bind call registered.
template <typename T>
class BindingBuilder {
public:
    // An existing object, not owned. Joins the lifecycle lists at Start; not injected.
    BindingBuilder& FromInstance(T* object);
    // Built by the container with T(Container&) or T(), owned; its Inject runs next.
    BindingBuilder& FromNew()
        requires NewConstructible<T>;
    // Whatever the method returns; not owned, not injected.
    BindingBuilder& FromMethod(std::function<T*(Container&)> method);
    // Whatever the factory returns, owned; not injected.
    BindingBuilder& FromFactory(std::function<std::unique_ptr<T>(Container&)> factory);
    BindingBuilder& WithId(std::string id);
    // One instance for every resolve (FromInstance always is).
    BindingBuilder& AsSingle();
    // A new instance for every resolve (the default for FromNew, FromMethod, FromFactory).
    BindingBuilder& AsTransient();
    // Created at Start, in registration order, before any Initialize.
    BindingBuilder& NonLazy();
    // Resolvable only while injecting (or constructing) a U or something derived from U.
    template <typename U>
    BindingBuilder& WhenInjectedInto();

private:
    friend class Container;
    BindingBuilder(Container& c, DiDetail::Provider& p, size_t first, size_t count)
        : _container(&c), _provider(&p), _first(first), _count(count) {}

    Container* _container;
    DiDetail::Provider* _provider;
    size_t _first;
    size_t _count;
};

// Returned by BindSignal.
template <typename S>
class SignalRoute {
public:
    // `void H::Method(const S&)` or `void H::Method()`, possibly declared on a base of H.
    template <typename H, typename C>
        requires std::is_base_of_v<C, H>
    void ToMethod(void (C::*method)(const S&));
    template <typename H, typename C>
        requires std::is_base_of_v<C, H>
    void ToMethod(void (C::*method)());
    // A fixed object, for instances an installer made itself and registered only under
    // interfaces. The object must outlive this container.
    template <typename H, typename C>
        requires std::is_base_of_v<C, H>
    void ToMethod(H& instance, void (C::*method)(const S&));
    template <typename H, typename C>
        requires std::is_base_of_v<C, H>
    void ToMethod(H& instance, void (C::*method)());
    // Any callable; it lives as long as the route.
    void To(std::function<void(const S&)> handler);

private:
    friend class Container;
    explicit SignalRoute(Container& c) : _container(&c) {}
    // `call(container, signal)` runs at every fire, with the container of the route.
    void Add(std::function<void(const Container&, const S&)> call);
    Container* _container;
};

// ---- template bodies ------------------------------------------------------------------

template <typename T>
void Container::AttachLifecycle(Container& c, void* p, size_t order) {
    if constexpr (std::is_polymorphic_v<T>) {
        T* object = static_cast<T*>(p);
        const Object* scene = DiDetail::SceneObjectOf<T>(p);
        c.AddLifecycle(order, scene ? Ref<Object>(const_cast<Object*>(scene)) : Ref<Object>(),
                       dynamic_cast<IInitializable*>(object), dynamic_cast<IDisposable*>(object),
                       dynamic_cast<IFixedTickable*>(object), dynamic_cast<ITickable*>(object));
    } else {
        (void)c, (void)p, (void)order;
    }
}

template <typename T>
void* Container::MakeNew(Container& c) {
    const DiDetail::Injectee who = DiDetail::Injectee::Of<T>(nullptr);
    InjecteeScope scope(c, who);
    if constexpr (std::is_constructible_v<T, Container&>)
        return new T(c);
    else
        return new T();
}

template <typename T>
void Container::InjectInto(Container& c, void* p) {
    c.Inject(*static_cast<T*>(p));
}

template <typename T, typename... Contracts>
BindingBuilder<T> Container::AddBinding() {
    static_assert((std::is_base_of_v<Contracts, T> && ...), "every listed interface must be a base of the bound type");
    DiDetail::Provider& p = NewProvider(typeid(T));
    p.attach = &AttachLifecycle<T>;
    p.sceneObject = &DiDetail::SceneObjectOf<T>;
    if constexpr (NewConstructible<T>) {
        p.make = &MakeNew<T>;
        p.destroy = &DiDetail::Delete<T>;
        if constexpr (Injectable<T>) p.inject = &InjectInto<T>;
    }
    if constexpr ((DiDetail::IsLifecycle<Contracts> || ...)) p.lifecycleContract = true;
    const size_t first = _bindings.size();
    (AddContract(p, typeid(Contracts), &DiDetail::Upcast<T, Contracts>), ...);
    return BindingBuilder<T>(*this, p, first, sizeof...(Contracts));
}

template <typename T>
BindingBuilder<T> Container::Bind() {
    return AddBinding<T, T>();
}

template <typename T, typename... Interfaces>
BindingBuilder<T> Container::BindInterfacesAndSelfTo() {
    return AddBinding<T, T, Interfaces...>();
}

template <typename T, typename Interface, typename... Interfaces>
BindingBuilder<T> Container::BindInterfacesTo() {
    return AddBinding<T, Interface, Interfaces...>();
}

template <typename S>
SignalRoute<S> Container::BindSignal() {
    return SignalRoute<S>(*this);
}

template <typename T>
T& Container::Resolve(std::string_view id) const {
    return *static_cast<T*>(ResolveRaw(typeid(T), id, true));
}

template <typename T>
T* Container::TryResolve(std::string_view id) const {
    return static_cast<T*>(ResolveRaw(typeid(T), id, false));
}

template <typename T>
std::vector<T*> Container::ResolveAll(std::string_view id) const {
    auto& self = const_cast<Container&>(*this);
    std::vector<void*> found;
    self.FindAll(typeid(T), id, _injectee, found);
    std::vector<T*> out;
    out.reserve(found.size());
    for (void* p : found) out.push_back(static_cast<T*>(p));
    return out;
}

template <typename T>
void Container::Inject(T& object) {
    if constexpr (Injectable<T>) {
        const DiDetail::Injectee who = DiDetail::Injectee::Of<T>(&object);
        InjecteeScope scope(*this, who);
        object.Inject(*this);
    }
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::FromInstance(T* object) {
    if (!object) throw std::invalid_argument("FromInstance of '" + ShortTypeName(typeid(T)) + "' was given null");
    _provider->make = [object](Container&) -> void* { return object; };
    _provider->destroy = nullptr;
    _provider->inject = nullptr;
    _provider->single = true;
    _provider->fixedInstance = true;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::FromNew()
    requires NewConstructible<T>
{
    _provider->fixedInstance = false;
    _provider->make = &Container::MakeNew<T>;
    _provider->destroy = &DiDetail::Delete<T>;
    if constexpr (Injectable<T>)
        _provider->inject = &Container::InjectInto<T>;
    else
        _provider->inject = nullptr;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::FromMethod(std::function<T*(Container&)> method) {
    _provider->fixedInstance = false;
    _provider->make = [method = std::move(method)](Container& c) -> void* {
        const DiDetail::Injectee who = DiDetail::Injectee::Of<T>(nullptr);
        Container::InjecteeScope scope(c, who);
        return method(c);
    };
    _provider->destroy = nullptr;
    _provider->inject = nullptr;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::FromFactory(std::function<std::unique_ptr<T>(Container&)> factory) {
    _provider->fixedInstance = false;
    _provider->make = [factory = std::move(factory)](Container& c) -> void* {
        const DiDetail::Injectee who = DiDetail::Injectee::Of<T>(nullptr);
        Container::InjecteeScope scope(c, who);
        return factory(c).release();
    };
    _provider->destroy = &DiDetail::Delete<T>;
    _provider->inject = nullptr;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::WithId(std::string id) {
    for (size_t i = _first; i < _first + _count; ++i) _container->_bindings[i].id = id;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::AsSingle() {
    _provider->single = true;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::AsTransient() {
    if (!_provider->fixedInstance) _provider->single = false;
    return *this;
}

template <typename T>
BindingBuilder<T>& BindingBuilder<T>::NonLazy() {
    _provider->eager = true;
    return *this;
}

template <typename T>
template <typename U>
BindingBuilder<T>& BindingBuilder<T>::WhenInjectedInto() {
    for (size_t i = _first; i < _first + _count; ++i) {
        _container->_bindings[i].allowed = &DiDetail::IsInjectee<U>;
        _container->_bindings[i].onlyInto = &typeid(U);
    }
    return *this;
}

template <typename S>
void SignalRoute<S>::Add(std::function<void(const Container&, const S&)> call) {
    Container::Route route;
    route.signalName = ShortTypeName(typeid(S));
    route.subscribe = [call = std::move(call)](Container& c, SignalBus& bus) -> std::function<void()> {
        const Container* from = &c;
        const SignalHandle handle = bus.Subscribe<S>([from, call](const S& signal) { call(*from, signal); });
        SignalBus* on = &bus;
        return [on, handle] { on->Unsubscribe<S>(handle); };
    };
    _container->AddRoute(std::move(route));
}

template <typename S>
template <typename H, typename C>
    requires std::is_base_of_v<C, H>
void SignalRoute<S>::ToMethod(void (C::*method)(const S&)) {
    Add([method](const Container& c, const S& signal) { (static_cast<C&>(c.Resolve<H>()).*method)(signal); });
}

template <typename S>
template <typename H, typename C>
    requires std::is_base_of_v<C, H>
void SignalRoute<S>::ToMethod(void (C::*method)()) {
    Add([method](const Container& c, const S&) { (static_cast<C&>(c.Resolve<H>()).*method)(); });
}

template <typename S>
template <typename H, typename C>
    requires std::is_base_of_v<C, H>
void SignalRoute<S>::ToMethod(H& instance, void (C::*method)(const S&)) {
    C* target = &instance;
    Add([target, method](const Container&, const S& signal) { (target->*method)(signal); });
}

template <typename S>
template <typename H, typename C>
    requires std::is_base_of_v<C, H>
void SignalRoute<S>::ToMethod(H& instance, void (C::*method)()) {
    C* target = &instance;
    Add([target, method](const Container&, const S&) { (target->*method)(); });
}

template <typename S>
void SignalRoute<S>::To(std::function<void(const S&)> handler) {
    Add([handler = std::move(handler)](const Container&, const S& signal) { handler(signal); });
}

}  // namespace Velmora::Platform
