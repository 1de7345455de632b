/*
 * Turns what a designer wrote in a field into an object or a normalised asset path, or into an
 * AssetError that says where the bad value sits. The lookups report through Fail, which puts
 * Where() in front of the message. The path root, registry and database may each be null: object
 * and asset lookups then fail, while type names fall back to the compiler's.
 */
#include "platform/assets/field_read_context.h"

#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/scene/game_object.h"

namespace Velmora::Platform {

FieldReadContext::FieldReadContext(std::string where, Transform* pathRoot, const ComponentRegistry* registry,
                                   const AssetDatabase* assets)
    : _where(std::move(where)), _pathRoot(pathRoot), _registry(registry), _assets(assets) {}

FieldReadContext::FieldReadContext(const FieldPlace& place, Transform* pathRoot, const ComponentRegistry* registry,
                                   const AssetDatabase* assets)
    : _place(place), _byPlace(true), _pathRoot(pathRoot), _registry(registry), _assets(assets) {}

std::string FieldReadContext::Where() const {
    std::string out = _where;
    if (_byPlace) {
        out.append(_place.asset).append(": object '").append(_place.object).append("', component '");
        out.append(_place.component).append("', field '").append(_place.field).append("'");
    }
    // Elements follow in push order, outermost first: field '_items' with "[2]" pushed reads
    // "field '_items'[2]", while other text gets a space before it. front() needs every pushed
    // element to be non-empty.
    for (const std::string& e : _elements) out += (e.front() == '[' ? "" : " ") + e;
    return out;
}

void FieldReadContext::Fail(const std::string& what) const { throw AssetError(Where() + ": " + what); }

GameObject& FieldReadContext::ResolveObject(std::string_view path) const {
    if (!_pathRoot) Fail("an object path needs a template to start from");
    if (path.empty() || path == ".") return _pathRoot->GetGameObject();
    // Catches "/A", "A/" and "A//B" before Find, so a typing slip is not reported as a missing
    // object.
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        Fail("object path '" + std::string(path) + "' has an empty segment");
    Transform* t = _pathRoot->Find(path);
    if (!t) Fail("no object at '" + std::string(path) + "' in this template");
    return t->GetGameObject();
}

std::string FieldReadContext::TypeName(const std::type_info& type) const {
    if (type == typeid(GameObject)) return "GameObject";
    if (type == typeid(Transform)) return "Transform";
    if (_registry)
        if (const ComponentType* t = _registry->Find(std::type_index(type))) return t->Name();
    return type.name();
}

std::string FieldReadContext::CheckAsset(std::string_view path) const {
    if (!_assets) Fail("asset paths need an asset database");
    std::string normal;
    // Normalize's own error does not know the field being read, so it is raised again through
    // Fail, which adds the place.
    try {
        normal = _assets->Normalize(path);
    } catch (const AssetError& e) {
        Fail(e.what());
    }
    if (!_assets->Exists(normal)) Fail("asset '" + normal + "' not found (" + _assets->FilePath(normal).string() + ")");
    return normal;
}

}  // namespace Velmora::Platform
