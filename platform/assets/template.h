#pragma once
// A parsed template asset: a tree of objects as the designer wrote it, before any
// game object exists. A node is either a plain object (name, active flag, layer, tag,
// local pose, components, children) or a placed template: another template asset put
// here, with its root's name, pose or flags replaced and its root components' fields
// overridden. Placed templates are resolved when the template is instantiated.
#include "platform/math/math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::Platform {

class ComponentType;

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();  // designer fields, "type" and "enabled" removed

    // The registered type `type` names, as the registry with this id found it: a level
    // builds the same few templates hundreds of times.
    mutable uint64_t typeFoundBy = 0;
    mutable const ComponentType* typeFound = nullptr;
};

struct TemplateObject {
    // Unset values take the defaults (plain object) or keep the placed template's own.
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vector3> position;
    std::optional<Vector3> rotation;  // Euler degrees
    std::optional<Vector3> scale;
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;

    // Set for a placed template: its asset path and overrides by component type name.
    std::string templatePath;
    std::map<std::string, nlohmann::json, std::less<>> overrides;

    bool IsPlaced() const { return !templatePath.empty(); }
};

class Template {
public:
    // Throws AssetError naming the asset and the object path for a malformed tree.
    static Template Parse(const std::string& assetPath, const nlohmann::json& doc);

    const std::string& Path() const { return _path; }
    const TemplateObject& Root() const { return _root; }

    // The name a plain root takes when the file gives none: the file name.
    std::string DefaultRootName() const;

private:
    std::string _path;
    TemplateObject _root;
};

// "Root/Stack0" for a child of a child of the root; "." for the root itself.
std::string ChildObjectPath(const std::string& parentPath, const std::string& childName);

}  // namespace Velmora::Platform
