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
void Insert(std::vector<std::pair<size_t, I*>>& list, size_t order, I* item, bool atEnd) {
    if (!item) return;
    for (const auto& e : list)
        if (e.second == item) return;  // one object reached through two bindings
    if (atEnd) {
        list.emplace_back(order, item);
        return;
    }
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](size_t o, const std::pair<size_t, I*>& e) { return o < e.first; });
    list.insert(at, {order, item});
}

}  // namespace

Container::~Container() {
    if (_state == State::Disposed) return;
    // A destructor cannot throw, and a failed Dispose must not go unnoticed.
    for (const std::string& failure : Dispose()) std::fprintf(stderr, "[container] %s\n", failure.c_str());
}

std::unique_ptr<Container> Container::CreateChild() {
    auto child = std::make_unique<Container>();
    child->_parent = this;
    return child;
}

DiDetail::Provider& Container::NewProvider(const std::type_info& type) {
    if (_state != State::Building)
        throw std::logic_error("Cannot bind '" + ShortTypeName(type) + "' after the container has started");
    auto& p = _providers.emplace_back(std::make_unique<DiDetail::Provider>());
    p->type = &type;
    p->order = _providers.size() - 1;
    return *p;
}

void Container::AddContract(DiDetail::Provider& p, const std::type_info& type, void* (*upcast)(void*)) {
    _bindingsByType[std::type_index(type)].push_back(_bindings.size());
    _bindings.push_back(DiDetail::Binding{std::type_index(type), {}, &p, upcast});
}

void Container::InstallSignalBus() {
    Bind<SignalBus>()
        .FromFactory([](Container& c) {
            return std::make_unique<SignalBus>(c._parent ? c._parent->TryResolve<SignalBus>() : nullptr);
        })
        .AsSingle()
        .NonLazy();
}

void* Container::ResolveRaw(const std::type_info& type, std::string_view id, bool required) const {
    auto& self = const_cast<Container&>(*this);
    const DiDetail::Binding* refused = nullptr;
    if (void* found = self.FindOne(type, id, _injectee, refused)) return found;
    if (!required) return nullptr;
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

void* Container::FindOne(const std::type_info& type, std::string_view id, const DiDetail::Injectee* who,
                         const DiDetail::Binding*& refused) {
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
            return b.upcast(Instance(*b.provider));
        }
    }
    return _parent ? _parent->FindOne(type, id, who, refused) : nullptr;
}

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
        out.push_back(b.upcast(Instance(*b.provider)));
    }
}

void* Container::Instance(DiDetail::Provider& p) {
    if (p.single && p.instance) return p.instance;
    const std::string name = ShortTypeName(*p.type);
    if (!p.make)
        throw std::logic_error("'" + name +
                               "' is bound without a source: give it FromInstance, FromNew, FromMethod or FromFactory");
    if (p.creating) throw std::logic_error("Circular dependency while creating '" + name + "'");
    p.creating = true;
    void* object = nullptr;
    try {
        object = p.make(*this);
    } catch (...) {
        p.creating = false;
        throw;
    }
    p.creating = false;
    if (!object) throw std::runtime_error("The method bound for '" + name + "' returned null");
    if (p.destroy) _owned.emplace_back(object, p.destroy);
    // Recorded before injection, so an Inject that resolves its way back here finds the
    // object instead of looping.
    if (p.single) p.instance = object;
    if (p.inject) p.inject(*this, object);
    p.attach(*this, object, p.order);
    return object;
}

void Container::AddLifecycle(size_t order, IInitializable* i, IDisposable* d, IFixedTickable* f, ITickable* t) {
    // After Start the lists are being walked; a late instance goes to the end, so no
    // walk sees an entry shift under it.
    const bool late = _state != State::Building;
    Insert(_initializables, order, i, late);
    Insert(_disposables, order, d, late);
    Insert(_fixedTickables, order, f, late);
    Insert(_tickables, order, t, late);
    if (late && i) i->Initialize();
}

void Container::AddRoute(Route route) {
    _routes.push_back(std::move(route));
    if (_state == State::Started) SubscribeRoute(_routes.back());
}

void Container::SubscribeRoute(const Route& route) {
    SignalBus* bus = TryResolve<SignalBus>();
    if (!bus)
        throw std::logic_error("BindSignal<" + route.signalName +
                               "> needs a signal bus in this container or a parent (InstallSignalBus)");
    _routeRemovers.push_back(route.subscribe(*this, *bus));
}

void Container::Start() {
    if (_state == State::Started) return;
    if (_state == State::Disposed) throw std::logic_error("Cannot start a disposed container");
    if (_parent && _parent->_state == State::Building) _parent->Start();
    // Routes first: an eager constructor or an Initialize may already fire.
    for (const Route& route : _routes) SubscribeRoute(route);
    for (size_t i = 0; i < _providers.size(); ++i) {
        DiDetail::Provider& p = *_providers[i];
        if (p.eager || p.fixedInstance || p.lifecycleContract) Instance(p);
    }
    _state = State::Started;
    const size_t count = _initializables.size();  // later ones were initialised on creation
    for (size_t i = 0; i < count; ++i) _initializables[i].second->Initialize();
}

void Container::FixedTick() {
    for (size_t i = 0; i < _fixedTickables.size(); ++i) _fixedTickables[i].second->FixedTick();
}

void Container::Tick() {
    for (size_t i = 0; i < _tickables.size(); ++i) _tickables[i].second->Tick();
}

std::vector<std::string> Container::Dispose() {
    std::vector<std::string> failures;
    if (_state == State::Disposed) return failures;
    _state = State::Disposed;
    for (auto& remove : _routeRemovers) remove();
    _routeRemovers.clear();
    _fixedTickables.clear();
    _tickables.clear();
    _initializables.clear();
    const auto disposables = std::move(_disposables);
    _disposables.clear();
    for (size_t i = disposables.size(); i-- > 0;) {
        IDisposable* d = disposables[i].second;
        const IDisposable& disposed = *d;
        try {
            d->Dispose();
        } catch (const std::exception& e) {
            failures.push_back("Dispose of '" + ShortTypeName(typeid(disposed)) + "' failed: " + e.what());
        } catch (...) {
            failures.push_back("Dispose of '" + ShortTypeName(typeid(disposed)) + "' failed with an unknown exception");
        }
    }
    for (auto& p : _providers) p->instance = nullptr;
    const auto owned = std::move(_owned);
    _owned.clear();
    for (size_t i = owned.size(); i-- > 0;) owned[i].second(owned[i].first);
    return failures;
}

void Container::InjectComponent(Component& component, void (*inject)(Component&, Container&)) {
    if (!inject) return;
    const DiDetail::Injectee who = DiDetail::Injectee::Of<Component>(&component);
    InjecteeScope scope(*this, who);
    inject(component, *this);
}

}  // namespace Velmora::Platform
