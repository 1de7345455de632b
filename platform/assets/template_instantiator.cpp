/*
 * Builds a live object tree from a template asset, following placed templates into the assets they
 * name. Walk creates the objects and components and only queues the field values, each with the
 * scope it was written in; ReadFields then applies them, and an optional injector visits the
 * components last. The root stays inactive through all of this and gets its wanted active flag at
 * the end. Any failure before that destroys the partial tree and passes the error on.
 */
#include "platform/assets/template_instantiator.h"

#include "platform/scene/safe_iteration.h"
#include "platform/scene/scene.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Velmora::Platform {

namespace {

using nlohmann::json;

// One template asset within the instance: in-template paths written in it start at
// the object its root became.
struct Scope {
    const Template* tpl = nullptr;
    // Null until Walk creates the object this template's root becomes. Field values are read only
    // after the whole walk, when it is set.
    Transform* root = nullptr;
};

// Where a field value was written: the asset and the object path inside it.
struct FieldSource {
    const Scope* scope;
    std::string objectPath;
};

struct PendingField {
    std::string_view name;  // a key of the cached template's JSON
    const json* value;
    const FieldSource* source;
};

// Holds one entry per field name: an override replaces the value already queued, so a field is
// read once with its final value.
struct PendingComponent {
    Component* component;
    const ComponentType* type;
    const FieldSource* own;  // the asset and object that list it
    std::vector<PendingField> fields;
};

// A placed-template node that applies to the root of the template it places.
struct Layer {
    const TemplateObject* placed;
    Scope* scope;  // the template that placed it
    std::string parentPath;
    // True when the placing node is itself the root of its template, so one object serves as the
    // root of both templates.
    bool isScopeRoot;
};

class Builder {
public:
    Builder(AssetDatabase& assets, const ComponentRegistry& registry) : _assets(assets), _registry(registry) {}

    // Takes either a parent or a scene: the scene is used only when the parent is null, so one of
    // them must be set. A Builder serves one call, as its queues and root are not reset.
    GameObject& Run(const std::string& path, Transform* parent, Scene* scene, const Injector* injector) {
        _parent = parent;
        _scene = scene;
        const Template& tpl = _assets.LoadTemplate(path);
        _rootPath = tpl.Path();
        _pending.reserve(8);  // a token or an obstacle in one allocation
        Scope& scope = _scopes.emplace_back(Scope{&tpl, nullptr});
        // The assets open on the current path down the walk. It starts with the outermost one, so
        // a template that places itself is caught too.
        std::vector<std::string> chain{tpl.Path()};
        try {
            Walk(tpl.Root(), scope, "", true, parent, {}, chain);
            // Fields wait for the whole tree because an object path may name an object created
            // later in the walk. Injection follows, so an injector sees components with their
            // fields already read.
            ReadFields();
            if (injector && *injector) InjectAll(*injector);
        } catch (...) {
            // Nothing has woken yet, so the half-built instance goes without a hook.
            if (_root) Object::DestroyImmediate(_root);
            throw;
        }
        _root->SetActive(_rootActive);
        return *_root;
    }

private:
    [[noreturn]] static void Fail(const Scope& scope, const std::string& objectPath, const std::string& what) {
        throw AssetError(scope.tpl->Path() + ": object '" + objectPath + "': " + what);
    }

    static std::string PathOf(const std::string& parentPath, bool isScopeRoot, const std::string& name) {
        return isScopeRoot ? "." : ChildObjectPath(parentPath, name);
    }

    // A placed node makes no object itself: it adds a layer and recurses into the root of the
    // template it names. If A places B and B's root places C, the layers are A's node then B's
    // root, and a single object results. Layers are passed by value because they belong to that
    // one object; the chain is shared and must be popped after each recursion.
    void Walk(const TemplateObject& node, Scope& scope, const std::string& parentPath, bool isScopeRoot,
              Transform* parent, std::vector<Layer> layers, std::vector<std::string>& chain) {
        if (node.IsPlaced()) {
            // The placed root's name is unknown until its template loads, so a load error uses the
            // template path in place of a missing name.
            std::string here = PathOf(parentPath, isScopeRoot, node.name.value_or(node.templatePath));
            std::string normal;
            const Template* inner = nullptr;
            try {
                // The cycle check compares strings, so the path must be in the same normal form as
                // the chain's entries.
                normal = _assets.Normalize(node.templatePath);
                inner = &_assets.LoadTemplate(normal);
            } catch (const AssetError& e) {
                Fail(scope, here, e.what());
            }
            // Unnamed, the object takes the name of the placed template's root.
            if (!node.name && !inner->Root().IsPlaced())
                here = PathOf(parentPath, isScopeRoot, inner->Root().name.value_or(inner->DefaultRootName()));
            // If A places B and B places A, the chain is A, B when A comes up again, and the
            // message reads "A -> B -> A". Placing one template twice side by side is fine, since
            // its entry is popped after the first.
            if (std::find(chain.begin(), chain.end(), normal) != chain.end()) {
                std::string cycle;
                for (const std::string& c : chain) cycle += c + " -> ";
                Fail(scope, here, "template cycle: " + cycle + normal);
            }
            Scope& innerScope = _scopes.emplace_back(Scope{inner, nullptr});
            layers.push_back(Layer{&node, &scope, parentPath, isScopeRoot});
            chain.push_back(inner->Path());
            Walk(inner->Root(), innerScope, "", true, parent, std::move(layers), chain);
            chain.pop_back();
            return;
        }

        // The object's own values, then each placing from the innermost out: outer wins.
        std::string name = node.name ? *node.name : isScopeRoot ? scope.tpl->DefaultRootName() : std::string("GameObject");
        bool active = node.active.value_or(true);
        int layer = node.layer.value_or(0);
        std::string tag = node.tag.value_or("Untagged");
        Vector3 position = node.position.value_or(Vector3{0, 0, 0});
        // Kept optional so that the euler setter is called only when the template or a placing
        // gave a rotation.
        std::optional<Vector3> rotation = node.rotation;
        Vector3 scale = node.scale.value_or(Vector3{1, 1, 1});
        // Layers were pushed outermost first, so the reverse walk starts at the innermost. With x
        // at 1 on the template's root, 2 on the inner placing and none on the outer, the object
        // gets 2.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const TemplateObject& p = *it->placed;
            if (p.name) name = *p.name;
            if (p.active) active = *p.active;
            if (p.layer) layer = *p.layer;
            if (p.tag) tag = *p.tag;
            if (p.position) position = *p.position;
            if (p.rotation) rotation = p.rotation;
            if (p.scale) scale = *p.scale;
        }

        GameObject& go = parent ? GameObject::Create(*parent, std::move(name)) : GameObject::Create(*_scene, std::move(name));
        // No hook runs while the tree is built (its root is inactive), so the name holds.
        const std::string& builtName = go.Name();
        // The first object created is the instance's root. It is held inactive whatever the
        // template says, and the wanted flag is kept for Run to apply once everything is ready.
        if (!_root) {
            _root = &go;
            go.SetActive(false);
            _rootActive = active;
        } else {
            go.SetActive(active);
        }
        go.SetLayer(layer);
        go.SetTag(std::move(tag));
        Transform& t = go.GetTransform();
        t.SetLocalPosition(position);
        if (rotation) t.SetLocalEulerAngles(*rotation);
        t.SetLocalScale(scale);

        if (isScopeRoot) scope.root = &t;
        // Templates whose root is only a placing never create an object of their own, so their
        // scope takes this one as its root. Without it, object paths written in them would have
        // nowhere to start.
        for (Layer& l : layers)
            if (l.isScopeRoot && !l.scope->root) l.scope->root = &t;

        const std::string ownPath = PathOf(parentPath, isScopeRoot, builtName);
        const FieldSource& own = _sources.emplace_back(FieldSource{&scope, ownPath});
        // Marks where this object's components begin in the queue, so overrides cannot match one
        // of another object. It is an index because the vector may move as it grows.
        const size_t first = _pending.size();
        for (const TemplateComponent& c : node.components) {
            // The lookup is kept on the cached template and repeated only for a different
            // registry. A failed lookup is kept as null as well.
            if (c.typeFoundBy != _registry.Id()) {
                c.typeFound = _registry.Find(c.type);
                c.typeFoundBy = _registry.Id();
            }
            const ComponentType* type = c.typeFound;
            if (!type) {
                if (c.type == "Transform")
                    Fail(scope, ownPath, "component 'Transform' cannot be listed; set \"position\", \"rotation\" and \"scale\" on the object");
                Fail(scope, ownPath, "unknown component type '" + c.type + "'");
            }
            Component& comp = go.AddComponent(type->Create());
            comp.SetEnabled(c.enabled);
            PendingComponent& p = _pending.emplace_back(PendingComponent{&comp, type, &own, {}});
            p.fields.reserve(c.fields.size());
            for (const auto& [key, value] : c.fields.items()) p.fields.push_back({key, &value, &own});
        }

        // Runs from the innermost placing out, so the outermost override is written last and wins:
        // 5 in the template, 6 inside and 7 outside gives 7. The source changes with the value, so
        // object paths in an override start at the root of the template that wrote it, and errors
        // name that template.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            const FieldSource& src =
                _sources.emplace_back(FieldSource{it->scope, PathOf(it->parentPath, it->isScopeRoot, builtName)});
            for (const auto& [typeName, fields] : it->placed->overrides) {
                // Takes the first match, so when a root lists the same component type twice, the
                // override goes to the earlier one.
                auto target = std::find_if(_pending.begin() + static_cast<std::ptrdiff_t>(first), _pending.end(),
                                           [&typeName = typeName](const PendingComponent& p) { return p.type->Name() == typeName; });
                if (target == _pending.end())
                    Fail(*it->scope, src.objectPath,
                         "override for component '" + typeName + "', which the root of '" + scope.tpl->Path() + "' does not have");
                for (const auto& [key, value] : fields.items()) {
                    // Unlike in a listed component, "enabled" is still among an override's keys
                    // here. It is applied at once and not queued, as it is no designer field.
                    if (key == "enabled") {
                        if (!value.is_boolean())
                            Fail(*it->scope, src.objectPath, "component '" + typeName + "', 'enabled': expected a boolean");
                        target->component->SetEnabled(value.get<bool>());
                        continue;
                    }
                    auto f = std::find_if(target->fields.begin(), target->fields.end(),
                                          [&key = key](const PendingField& pf) { return pf.name == key; });
                    if (f != target->fields.end())
                        *f = PendingField{key, &value, &src};
                    else
                        target->fields.push_back({key, &value, &src});
                }
            }
        }

        // Children start with no layers, because a placing changes only the root of the template
        // it places. Walking them after this object's own components puts a parent's entries ahead
        // of its children's in the queue.
        for (const TemplateObject& child : node.children) Walk(child, scope, ownPath, false, &t, {}, chain);
    }

    void ReadFields() {
        for (PendingComponent& p : _pending) {
            for (const PendingField& f : p.fields) {
                const FieldSource& src = *f.source;
                FieldReadContext ctx(FieldReadContext::FieldPlace{src.scope->tpl->Path(), src.objectPath, p.type->Name(), f.name},
                                     src.scope->root, &_registry, &_assets);
                ctx.SetValueInTemplateCache();  // every value here is a cached template's
                p.type->ReadField(*p.component, f.name, *f.value, ctx);
            }
        }
    }

    // Every component in tree order. An error names where the component was written (the
    // asset, the object and the component), like a bad field does.
    void InjectAll(const Injector& injector) { Inject(*_root, injector); }

    // Where a component was written, looked up only for a message.
    const PendingComponent* Written(const Component& c) const {
        // Compares addresses only. A component that an injector added was never queued, so it
        // gives null and the caller names it from the live tree.
        for (const PendingComponent& p : _pending)
            if (p.component == &c) return &p;
        return nullptr;
    }

    // An object's path below the instance's root as messages name it ("." for the root),
    // put together only for a message.
    std::string PathBelowRoot(const GameObject& go) const {
        if (&go == _root) return ".";
        std::string path = go.Name();
        // Climbs from the object towards the root, adding each name in front and leaving the
        // root's out: C under B under the root gives "B/C".
        for (const Transform* t = go.GetTransform().Parent(); t && &t->GetGameObject() != _root; t = t->Parent())
            path = t->GetGameObject().Name() + "/" + path;
        return path;
    }

    // Visits an object's own components before its children, so a parent is injected ahead of what
    // lies below it.
    void Inject(GameObject& go, const Injector& injector) {
        // An injector may add or remove components and children: what is still there is injected.
        ForEachStillAlive(go.Components(), [&](Component& c) {
            try {
                injector(c);
            } catch (const AssetError&) {
                // Passed on unchanged, so the message does not get a second place in front of it.
                throw;
            } catch (const std::exception& e) {
                const PendingComponent* written = Written(c);
                const std::string asset = written ? written->own->scope->tpl->Path() : _rootPath;
                const std::string object = written ? written->own->objectPath : PathBelowRoot(go);
                const ComponentType* own = written ? written->type : _registry.Find(typeid(c));
                const std::string type = own ? own->Name() : std::string("(unregistered)");
                throw AssetError(asset + ": object '" + object + "', component '" + type + "': " + e.what());
            }
        });
        ForEachStillAlive(go.GetTransform().Children(), [&](GameObject& child) { Inject(child, injector); });
    }

    AssetDatabase& _assets;
    const ComponentRegistry& _registry;
    Transform* _parent = nullptr;
    Scene* _scene = nullptr;
    GameObject* _root = nullptr;
    std::string _rootPath;
    bool _rootActive = true;
    std::deque<Scope> _scopes;  // stable addresses: fields point at them
    // A deque for the same reason: queued fields and components keep pointers to these while more
    // are added.
    std::deque<FieldSource> _sources;
    std::vector<PendingComponent> _pending;  // tree order
};

}  // namespace

GameObject& TemplateInstantiator::Instantiate(const std::string& path, Transform* parent, const Injector* injector) {
    // Building with neither parent nor scene would dereference a null scene, so a null parent is
    // refused here.
    if (!parent) throw std::invalid_argument("Instantiating '" + path + "' needs a parent; use the scene overload for a root");
    return Build(path, parent, nullptr, injector);
}

GameObject& TemplateInstantiator::Instantiate(const std::string& path, Scene& scene, const Injector* injector) {
    return Build(path, nullptr, &scene, injector);
}

// A new Builder for each call keeps its pointers into the cached templates from outliving the
// build.
GameObject& TemplateInstantiator::Build(const std::string& path, Transform* parent, Scene* scene, const Injector* injector) {
    Builder builder(_assets, _registry);
    return builder.Run(path, parent, scene, injector);
}

}  // namespace Velmora::Platform
