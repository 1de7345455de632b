/*
 * Looks up designer fields by a linear scan in the order they were added, so of two fields with
 * one name the first is used.
 */
#include "platform/assets/component_type.h"

namespace Velmora::Platform {

std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> out;
    out.reserve(_fields.size());
    for (const FieldEntry& f : _fields) out.push_back(f.name);
    return out;
}

const ComponentType::FieldEntry* ComponentType::FindField(std::string_view name) const {
    for (const FieldEntry& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

void ComponentType::ReadField(Component& component, std::string_view name, const nlohmann::json& value,
                              FieldReadContext& ctx) const {
    const FieldEntry* f = FindField(name);
    // Fail throws, so `f` is not null on the next line.
    if (!f) ctx.Fail("unknown field");
    f->read(component, value, ctx);
}

}  // namespace Velmora::Platform
