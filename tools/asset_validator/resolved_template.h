#pragma once
// A template tree with its placed templates resolved (what a level builds, before it is
// built), for the validator's rules: every object's path from the template root and its
// components with the placing template's overrides applied.
#include "platform/assets/asset_database.h"
#include "platform/assets/template.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Velmora::Tools {

struct ResolvedObject {
    std::string path;  // from the template root, "." for the root
    bool active = true;
    std::vector<Platform::TemplateComponent> components;
    std::vector<ResolvedObject> children;

    const Platform::TemplateComponent* Find(const std::string& type) const {
        for (const auto& c : components)
            if (c.type == type) return &c;
        return nullptr;
    }
    // Depth first in child order, the order the game's "first in children" searches take.
    const ResolvedObject* FindWith(const std::string& type) const {
        if (Find(type)) return this;
        for (const auto& child : children)
            if (const ResolvedObject* found = child.FindWith(type)) return found;
        return nullptr;
    }
};

// `path` names `object` in the report; placed templates nest at most a fixed depth (a
// template that places itself is reported by the build check).
ResolvedObject Resolve(Platform::AssetDatabase& assets, const Platform::TemplateObject& object, const std::string& path,
                       int depth = 0);
ResolvedObject ResolveAsset(Platform::AssetDatabase& assets, const std::string& path);
// The length of a list field; 0 when absent or not a list.
size_t ListSize(const Platform::TemplateComponent& c, const char* field);

}  // namespace Velmora::Tools
