/*
 * Turns a template that places others into one tree of plain values, which rules can search
 * without building anything. ResolveAsset starts at the template's root, Resolve recurses through
 * children and placed templates, and ListSize reads a list field from a component.
 */
#include "asset_validator/resolved_template.h"

namespace Velmora::Tools {

namespace {
// Deeper than any real level.
constexpr int MaxPlacementDepth = 16;
}  // namespace

ResolvedObject Resolve(Platform::AssetDatabase& assets, const Platform::TemplateObject& object, const std::string& path,
                       int depth) {
    ResolvedObject out;
    out.path = path;
    if (object.IsPlaced()) {
        // Depth grows with placements, not with children. At the limit the object comes back with
        // its path alone, which ends a template that places itself.
        if (depth >= MaxPlacementDepth) return out;
        const Platform::TemplateObject& root = assets.LoadTemplate(object.templatePath).Root();
        // The placing object's path is passed on, so messages name the place in the outer
        // template. Overrides come after this call and so win over those applied deeper down.
        out = Resolve(assets, root, path, depth + 1);
        if (object.active) out.active = *object.active;
        // An override replaces fields of the placed root's first component of that type.
        for (const auto& [type, fields] : object.overrides)
            for (auto& c : out.components)
                if (c.type == type) {
                    // Fields not named keep their value: {a: 1, b: 2} with override {b: 3} gives
                    // {a: 1, b: 3}. A list is replaced whole.
                    for (const auto& [key, value] : fields.items()) c.fields[key] = value;
                    break;
                }
        return out;
    }
    out.active = object.active.value_or(true);
    out.components = object.components;
    for (const auto& child : object.children)
        out.children.push_back(Resolve(assets, child, Platform::ChildObjectPath(path, child.name.value_or("GameObject")), depth));
    return out;
}

ResolvedObject ResolveAsset(Platform::AssetDatabase& assets, const std::string& path) {
    return Resolve(assets, assets.LoadTemplate(path).Root(), ".", 0);
}

size_t ListSize(const Platform::TemplateComponent& c, const char* field) {
    const auto it = c.fields.find(field);
    return it != c.fields.end() && it->is_array() ? it->size() : 0;
}

}  // namespace Velmora::Tools
