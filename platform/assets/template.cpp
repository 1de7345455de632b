/*
 * Turns the JSON of one template asset into a tree of TemplateObject nodes, checking shapes, types
 * and ranges on the way. Template::Parse hands the document to a Parser, whose Object() calls
 * itself for children and carries the object path along so that an error can name the spot. The
 * first problem throws AssetError, so a malformed tree yields no Template. Component type names,
 * designer fields and placed template paths are stored unresolved.
 */
#include "platform/assets/template.h"

#include "platform/assets/asset_error.h"
#include "platform/assets/field_codec.h"

namespace Velmora::Platform {

namespace {

using nlohmann::json;

class Parser {
public:
    explicit Parser(const std::string& assetPath) : _asset(assetPath) {}

    TemplateObject Object(const json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, std::string("expected an object, got ") + j.type_name());
        TemplateObject o;
        // Must be known before the loop: items() visits keys in sorted order, so "children",
        // "components" and "overrides" come before "template", and which of them are allowed
        // depends on it.
        const bool placed = j.contains("template");
        for (const auto& [key, value] : j.items()) {
            if (key == "name") {
                o.name = String(value, path, key);
                // A slash separates the steps of an object path, so a name that held one would
                // make paths ambiguous.
                if (o.name->empty() || o.name->find('/') != std::string::npos)
                    Fail(path, "name '" + *o.name + "' must be non-empty and contain no '/'");
            } else if (key == "active") {
                if (!value.is_boolean()) Fail(path, "'active': expected a boolean, got " + std::string(value.type_name()));
                o.active = value.get<bool>();
            } else if (key == "layer") {
                if (!value.is_number_integer()) Fail(path, "'layer': expected an integer, got " + std::string(value.type_name()));
                // The range is checked at 64 bits, before narrowing: 4294967296 cut down to a
                // 32-bit int would become 0 and pass.
                const auto layer = value.get<int64_t>();
                if (layer < 0 || layer > 31) Fail(path, "'layer': " + std::to_string(layer) + " is outside 0..31");
                o.layer = static_cast<int>(layer);
            } else if (key == "tag") {
                o.tag = String(value, path, key);
            } else if (key == "position") {
                o.position = Vec3(value, path, key);
            } else if (key == "rotation") {
                o.rotation = Vec3(value, path, key);
            } else if (key == "scale") {
                o.scale = Vec3(value, path, key);
            } else if (key == "template" ) {
                o.templatePath = String(value, path, key);
                // IsPlaced() tests this string for emptiness, so an empty path would turn the node
                // into a plain object without notice.
                if (o.templatePath.empty()) Fail(path, "'template': the asset path is empty");
            } else if (key == "overrides" && placed) {
                if (!value.is_object()) Fail(path, "'overrides': expected an object, got " + std::string(value.type_name()));
                for (const auto& [type, fields] : value.items()) {
                    if (!fields.is_object())
                        Fail(path, "'overrides', component '" + type + "': expected an object, got " + fields.type_name());
                    // The component name is not matched against anything here; the placed
                    // template's root is not known until instantiation.
                    o.overrides.emplace(type, fields);
                }
            } else if (key == "components" && !placed) {
                if (!value.is_array()) Fail(path, "'components': expected an array, got " + std::string(value.type_name()));
                for (const json& c : value) o.components.push_back(Component(c, path));
            } else if (key == "children" && !placed) {
                if (!value.is_array()) Fail(path, "'children': expected an array, got " + std::string(value.type_name()));
                for (const json& c : value) {
                    if (!c.is_object()) Fail(path, std::string("'children': expected objects, got ") + c.type_name());
                    // The path is needed before the child is parsed. A missing or non-string name
                    // falls back to "GameObject" for messages, and the recursive call then rejects
                    // the non-string one.
                    std::string childName = c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "GameObject";
                    o.children.push_back(Object(c, ChildObjectPath(path, childName)));
                }
            } else {
                // Also reached by "components" or "children" on a placed template and by
                // "overrides" on a plain object.
                Fail(path, "unknown key '" + key + "'" + (placed ? " for a placed template" : ""));
            }
        }
        return o;
    }

private:
    // The type is checked before the other keys because their error messages quote it.
    TemplateComponent Component(const json& j, const std::string& path) {
        if (!j.is_object()) Fail(path, std::string("'components': expected objects, got ") + j.type_name());
        if (!j.contains("type") || !j["type"].is_string() || j["type"].get<std::string>().empty())
            Fail(path, "a component needs a \"type\" name");
        TemplateComponent c;
        c.type = j["type"].get<std::string>();
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean())
                    Fail(path, "component '" + c.type + "', 'enabled': expected a boolean, got " + value.type_name());
                c.enabled = value.get<bool>();
                continue;
            }
            // Kept as raw JSON, with no check that the component has such a field.
            c.fields[key] = value;
        }
        return c;
    }

    std::string String(const json& v, const std::string& path, const std::string& key) {
        if (!v.is_string()) Fail(path, "'" + key + "': expected a string, got " + v.type_name());
        return v.get<std::string>();
    }

    Vector3 Vec3(const json& v, const std::string& path, const std::string& key) {
        if (!v.is_array() || v.size() != 3)
            Fail(path, "'" + key + "': expected [x, y, z], got " + (v.is_array() ? "an array of " + std::to_string(v.size()) : std::string(v.type_name())));
        Vector3 out;
        for (int i = 0; i < 3; ++i) {
            // The check comes before get<float>(), so a rejected element is reported with its
            // description and is not converted.
            if (!FieldCodec::FitsFloat(v[static_cast<size_t>(i)]))
                Fail(path, "'" + key + "': expected numbers, got " + FieldCodec::Describe(v[static_cast<size_t>(i)]));
            out[i] = v[static_cast<size_t>(i)].get<float>();
        }
        return out;
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& what) {
        throw AssetError(_asset + ": object '" + path + "': " + what);
    }

    // A reference, not a copy: the string given to the constructor must outlive the parser.
    // Parse() meets this by keeping the parser local.
    const std::string& _asset;
};

}  // namespace

// The root's own name never enters a path: "." and "Root" give "Root", then "Root" and "Stack0"
// give "Root/Stack0".
std::string ChildObjectPath(const std::string& parentPath, const std::string& childName) {
    return parentPath == "." ? childName : parentPath + "/" + childName;
}

Template Template::Parse(const std::string& assetPath, const nlohmann::json& doc) {
    Template t;
    t._path = assetPath;
    Parser parser(assetPath);
    t._root = parser.Object(doc, ".");
    return t;
}

// "Levels/Level_3" gives "Level_3"; a path without a slash is returned whole.
std::string Template::DefaultRootName() const {
    const size_t slash = _path.rfind('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

}  // namespace Velmora::Platform
