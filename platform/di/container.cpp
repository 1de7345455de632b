/*
 * Creates objects from bindings on demand, injects them and runs their lifecycle calls. A resolve
 * goes through ResolveRaw to FindOne, which picks a binding here or in a parent, and Instance
 * builds or reuses the object behind it. _state steers the rest: bindings are accepted only while
 * Building, Start creates the eager instances and initialises them, and Disposed makes further
 * resolves throw. Teardown has two phases in a fixed order, first the Dispose calls and then the
 * deletions, so an object being disposed can still reach the other objects this container owns.
 */
#include "platform/di/container.h"

#include <algorithm>
#include <cstdio>

namespace Velmora::Platform {

namespace {

std::string Describe(const std::type_info& type, std::string_view id) {
    std::string s = "'" + ShortTypeName(type) + "'";
    s += id.empty() ? " (no id)" : " (id '" + std::string(id) + "')";
    return s;
}

// Keeps a list in registration order; several instances of one transient binding keep
// their creation order among themselves.
template <typename I>
void Insert(std::vector<DiDetail::LifecycleEntry<I>>& list, size_t order, const Ref<Object>& life, I* item,
            bool atEnd) {
    if (!item) return;
    // Alive is part of the test because a new object may get the address of a destroyed one;
    // matching on the address alone would leave the new one out.
    for (const auto& e : list)
        if (e.item == item && e.Alive()) return;  // one object reached through two bindings
    if (atEnd) {
        list.push_back({order, item, life});
        return;
    }
    // Creation order can differ from registration order: if provider 2 resolves provider 4 while
    // being built, 4 is entered first and 2 is then placed before it.
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](size_t o, const DiDetail::LifecycleEntry<I>& e) { return o < e.order; });
    list.insert(at, {order, item, life});
}

// An unset life marks an instance that is not a scene object; it cannot die behind the container's
// back, so it never counts as destroyed.
bool Destroyed(const DiDetail::Provider& p) { return p.instance && !p.life.IsUnset() && !p.life.Alive(); }

// Pops the resolution chain on the way out, exceptions included.
struct BuildingScope {
    BuildingScope(std::vector<const DiDetail::Provider*>& chain, const DiDetail::Provider& p) : chain(chain) {
        chain.push_back(&p);
    }
    ~BuildingScope() { chain.pop_back(); }
    std::vector<const DiDetail::Provider*>& chain;
};

}  // namespace

Container::~Container() {
    // A destructor cannot throw, and a failed Dispose must not go unnoticed.
    if (_state != State::Disposed)
        for (const std::string& failure : RunDisposeCalls()) std::fprintf(stderr, "[container] %s\n", failure.c_str());
    DeleteInstances();
}

// The child holds a plain pointer to this container, so the parent must outlive it.
std::unique_ptr<Container> Container::CreateChild() {
    auto child = std::make_unique<Container>();
    child->_parent = this;
    return child;
}

DiDetail::Provider& Container::NewProvider(const std::type_info& type) {
    if (_state != State::Building)
        throw std::logic_error("Cannot bind '" + ShortTypeName(type) + "' after the container has started");
    // Each provider has its own heap block, because bindings and the building chain keep its
    // address while this vector grows. Its index becomes the order by which lifecycle lists are
    // sorted.
    auto& p = _providers.emplace_back(std::make_unique<DiDetail::Provider>());
    p->type = &type;
    p->order = _providers.size() - 1;
    return *p;
}

// Instances travel as void*, and a base class may sit at another address inside the object than
// the object's own start. So each contract carries the cast that has to be applied before the
// pointer is used as that type.
void Container::AddContract(DiDetail::Provider& p, const std::type_info& type, void* (*upcast)(void*)) {
    _bindingsByType[std::type_index(type)].push_back(_bindings.size());
    _bindings.push_back(DiDetail::Binding{std::type_index(type), {}, &p, upcast});
}

void Container::InstallSignalBus() {
    Bind<SignalBus>()
        .FromFactory([](Container& c) {
            // Asks the parent and not c: c would find this very binding, still being built, and
            // fail as a circular dependency.
            return std::make_unique<SignalBus>(c._parent ? c._parent->TryResolve<SignalBus>() : nullptr);
        })
        .AsSingle()
        .NonLazy();
}

// FindOne also reports why a matching binding could not be used, so the error can name the real
// cause; a destroyed object is reported ahead of a refused injection. With required false a miss
// gives null, but exceptions thrown while creating the object still come through.
void* Container::ResolveRaw(const std::type_info& type, std::string_view id, bool required) const {
    auto& self = const_cast<Container&>(*this);
    const DiDetail::Binding* refused = nullptr;
    const DiDetail::Binding* destroyed = nullptr;
    if (void* found = self.FindOne(type, id, _injectee, refused, destroyed)) return found;
    if (!required) return nullptr;
    if (destroyed)
        throw std::runtime_error("Unable to resolve " + Describe(type, id) + ": the scene object bound as '" +
                                 ShortTypeName(*destroyed->provider->type) + "' has been destroyed");
    if (refused) {
        const std::string into = _injectee ? "'" + ShortTypeName(_injectee->dynamicType ? *_injectee->dynamicType
                                                                                         : *_injectee->staticType) +
                                                 "' is being injected"
                                           : "nothing is being injected";
        throw std::runtime_error("Unable to resolve " + Describe(type, id) + ": it is injectable only into '" +
                                 ShortTypeName(*refused->onlyInto) + "', and " + into);
    }
    throw std::runtime_error("Unable to resolve " + Describe(type, id));
}

// The first usable match in registration order wins, and this container goes before its parent. A
// binding refused by its condition is remembered and the search goes on, so a later one or the
// parent's may still serve. A destroyed scene object ends the search instead: falling back to the
// parent would silently hand out a different object.
void* Container::FindOne(const std::type_info& type, std::string_view id, const DiDetail::Injectee* who,
                         const DiDetail::Binding*& refused, const DiDetail::Binding*& destroyed) {
    if (_state == State::Disposed)
        throw std::logic_error("Resolving " + Describe(type, id) + " from a disposed container");
    if (const auto it = _bindingsByType.find(std::type_index(type)); it != _bindingsByType.end()) {
        for (const size_t index : it->second) {
            const DiDetail::Binding& b = _bindings[index];
            if (b.id != id) continue;
            if (b.allowed && !(who && b.allowed(*who))) {
                if (!refused) refused = &b;
                continue;
            }
            if (Destroyed(*b.provider)) {
                destroyed = &b;
                return nullptr;
            }
            return b.upcast(Instance(*b.provider));
        }
    }
    return _parent ? _parent->FindOne(type, id, who, refused, destroyed) : nullptr;
}

// The parent's matches come first, then this container's in registration order. Bindings whose
// condition refuses the injectee are left out without an error.
void Container::FindAll(const std::type_info& type, std::string_view id, const DiDetail::Injectee* who,
                        std::vector<void*>& out) {
    if (_parent) _parent->FindAll(type, id, who, out);
    if (_state == State::Disposed)
        throw std::logic_error("Resolving " + Describe(type, id) + " from a disposed container");
    const auto it = _bindingsByType.find(std::type_index(type));
    if (it == _bindingsByType.end()) return;
    for (const size_t index : it->second) {
        const DiDetail::Binding& b = _bindings[index];
        if (b.id != id || (b.allowed && !(who && b.allowed(*who)))) continue;
        if (Destroyed(*b.provider))
            throw std::runtime_error("Unable to resolve every " + Describe(type, id) + ": the scene object bound as '" +
                                     ShortTypeName(*b.provider->type) + "' has been destroyed");
        out.push_back(b.upcast(Instance(*b.provider)));
    }
}

void* Container::Instance(DiDetail::Provider& p) {
    // Returning the recorded instance before the cycle check is what lets two single objects reach
    // each other from their Inject steps; a cycle during construction has nothing recorded yet and
    // throws below.
    if (p.single && p.instance) return p.instance;
    const std::string name = ShortTypeName(*p.type);
    if (!p.make)
        throw std::logic_error("'" + name +
                               "' is bound without a source: give it FromInstance, FromNew, FromMethod or FromFactory");
    // The chain lives in the outermost container, so a cycle that crosses between child and parent
    // is noticed too.
    Container* root = this;
    while (root->_parent) root = root->_parent;
    std::vector<const DiDetail::Provider*>& chain = root->_building;
    if (std::find(chain.begin(), chain.end(), &p) != chain.end()) {
        // Building or injecting it again on the way would never end: name every step.
        std::string steps;
        for (auto it = std::find(chain.begin(), chain.end(), &p); it != chain.end(); ++it)
            steps += "'" + ShortTypeName(*(*it)->type) + "' -> ";
        throw std::logic_error("Circular dependency while creating '" + name + "': " + steps + "'" + name + "'");
    }
    void* object = nullptr;
    {
        BuildingScope building(chain, p);
        object = p.make(*this);
        if (!object) throw std::runtime_error("The method bound for '" + name + "' returned null");
        // Owned before injection, so an object whose Inject throws is still deleted with the
        // container. Whatever make resolved on the way is already in the list, ahead of this
        // object.
        if (p.destroy) _owned.emplace_back(object, p.destroy);
        // Recorded before injection, so an Inject that resolves its way back here finds the
        // object instead of looping.
        if (p.single) {
            p.instance = object;
            if (const Object* scene = p.sceneObject ? p.sceneObject(object) : nullptr)
                p.life = Ref<Object>(const_cast<Object*>(scene));
        }
        if (p.inject) p.inject(*this, object);
    }
    p.attach(*this, object, p.order);
    return object;
}

void Container::AddLifecycle(size_t order, const Ref<Object>& life, IInitializable* i, IDisposable* d,
                             IFixedTickable* f, ITickable* t) {
    // After Start the lists are being walked; a late instance goes to the end, so no
    // walk sees an entry shift under it.
    const bool late = _state != State::Building;
    Insert(_initializables, order, life, i, late);
    Insert(_disposables, order, life, d, late);
    Insert(_fixedTickables, order, life, f, late);
    Insert(_tickables, order, life, t, late);
    // Start's pass covers only the entries present when it began, so a late instance is
    // initialised here. During Start's creation loop the state is still Building, and instances
    // made there wait for that pass.
    if (late && i) i->Initialize();
}

// Before Start a route is only stored, and Start subscribes it; afterwards it is subscribed at
// once.
void Container::AddRoute(Route route) {
    _routes.push_back(std::move(route));
    if (_state == State::Started) SubscribeRoute(_routes.back());
}

void Container::SubscribeRoute(const Route& route) {
    SignalBus* bus = TryResolve<SignalBus>();
    if (!bus)
        throw std::logic_error("BindSignal<" + route.signalName +
                               "> needs a signal bus in this container or a parent (InstallSignalBus)");
    // The remover is kept because the bus may belong to a parent and live on after this container.
    _routeRemovers.push_back(route.subscribe(*this, *bus));
}

// The parent is started first, then routes, instances and Initialize calls follow. Initialize runs
// only after all eager objects exist, so it may use those registered later than its own.
void Container::Start() {
    if (_state == State::Started) return;
    if (_state == State::Disposed) throw std::logic_error("Cannot start a disposed container");
    if (_parent && _parent->_state == State::Building) _parent->Start();
    // Routes first: an eager constructor or an Initialize may already fire.
    for (const Route& route : _routes) SubscribeRoute(route);
    // Bindings are still accepted here, so the size is read again on each round.
    for (size_t i = 0; i < _providers.size(); ++i) {
        DiDetail::Provider& p = *_providers[i];
        if (p.eager || p.fixedInstance || p.lifecycleContract) Instance(p);
    }
    _state = State::Started;
    const size_t count = _initializables.size();  // later ones were initialised on creation
    for (size_t i = 0; i < count; ++i)
        if (_initializables[i].Alive()) _initializables[i].item->Initialize();
}

// Index loops with a fresh size: a tick may create an instance, which joins the end.
void Container::FixedTick() {
    for (size_t i = 0; i < _fixedTickables.size(); ++i)
        if (_fixedTickables[i].Alive()) _fixedTickables[i].item->FixedTick();
}

void Container::Tick() {
    for (size_t i = 0; i < _tickables.size(); ++i)
        if (_tickables[i].Alive()) _tickables[i].item->Tick();
}

std::vector<std::string> Container::Dispose() {
    std::vector<std::string> failures = RunDisposeCalls();
    DeleteInstances();
    return failures;
}

// The state changes first, so a Dispose that calls back into the container gets an empty result
// instead of a second run, and one that resolves gets an exception.
std::vector<std::string> Container::RunDisposeCalls() {
    std::vector<std::string> failures;
    if (_state == State::Disposed) return failures;
    _state = State::Disposed;
    // Routes go before the Dispose calls, so a signal fired from one of them no longer reaches
    // this container's handlers.
    for (auto& remove : _routeRemovers) remove();
    _routeRemovers.clear();
    _fixedTickables.clear();
    _tickables.clear();
    _initializables.clear();
    const auto disposables = std::move(_disposables);
    _disposables.clear();
    // Runs backwards: entries 0, 1, 2 are disposed as 2, 1, 0, with late instances first. Each
    // failure is caught and collected so that the remaining objects still get their call.
    for (size_t i = disposables.size(); i-- > 0;) {
        if (!disposables[i].Alive()) continue;  // a scene object destroyed before us: nothing to call
        IDisposable* d = disposables[i].item;
        const IDisposable& disposed = *d;
        try {
            d->Dispose();
        } catch (const std::exception& e) {
            failures.push_back("Dispose of '" + ShortTypeName(typeid(disposed)) + "' failed: " + e.what());
        } catch (...) {
            failures.push_back("Dispose of '" + ShortTypeName(typeid(disposed)) + "' failed with an unknown exception");
        }
    }
    // Forgets the recorded pointers before DeleteInstances frees the objects, so none is left
    // dangling.
    for (auto& p : _providers) {
        p->instance = nullptr;
        p->life = {};
    }
    return failures;
}

void Container::DeleteInstances() {
    if (_state != State::Disposed) return;  // never before the dispose calls
    // Taken into a local first, so a destructor that leads back here finds an empty list. Deleting
    // backwards removes an object before the dependencies that were created while it was being
    // made.
    const auto owned = std::move(_owned);
    _owned.clear();
    for (size_t i = owned.size(); i-- > 0;) owned[i].second(owned[i].first);
}

void Container::InjectComponent(Component& component, void (*inject)(Component&, Container&)) {
    if (!inject) return;
    // Conditional bindings are tested against this record while inject resolves its dependencies.
    // It is declared before the scope so that it outlives it.
    const DiDetail::Injectee who = DiDetail::Injectee::Of<Component>(&component);
    InjecteeScope scope(*this, who);
    inject(component, *this);
}

}  // namespace Velmora::Platform
