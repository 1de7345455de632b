#pragma once
// Where a designer field is being read: the error prefix that names the asset, object,
// component and field, the object that in-template paths start from, and the services
// a field may need (type names for messages, the asset database for asset paths).
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Velmora::Platform {

class AssetDatabase;
class ComponentRegistry;
class GameObject;
class Transform;

class FieldReadContext {
public:
    // `where` reads like "Levels/Level_3: object 'Root/Group_3', component 'TokenGroupEntity', field '_amount'".
    FieldReadContext(std::string where, Transform* pathRoot, const ComponentRegistry* registry, const AssetDatabase* assets);
    // The same place in its parts, put together only when a message or Where() asks for it:
    // building a level reads tens of thousands of fields, nearly all without a word to say.
    // The parts must outlive the context.
    struct FieldPlace {
        std::string_view asset, object, component, field;
    };
    FieldReadContext(const FieldPlace& place, Transform* pathRoot, const ComponentRegistry* registry,
                     const AssetDatabase* assets);

    // Throws AssetError: where, the element being read (if any), then what was wrong.
    [[noreturn]] void Fail(const std::string& what) const;
    std::string Where() const;

    // The object at a slash path from the template root ("" or "." = the root). Throws
    // when no object is there.
    GameObject& ResolveObject(std::string_view path) const;
    // The registered name of a component type, for messages.
    std::string TypeName(const std::type_info& type) const;
    // The normalised asset path; throws when it is malformed or the asset is missing.
    std::string CheckAsset(std::string_view path) const;

    // The asset database, when the value being read sits in one of its cached templates
    // (so a reader may keep what it made of it there); null otherwise.
    const AssetDatabase* TemplateCache() const { return _valueInTemplateCache ? _assets : nullptr; }
    void SetValueInTemplateCache() { _valueInTemplateCache = true; }

    // Names the list element or dictionary part being read ("[2]", "[2] key").
    void PushElement(std::string element) { _elements.push_back(std::move(element)); }
    void PopElement() { _elements.pop_back(); }

private:
    std::string _where;
    FieldPlace _place;
    bool _byPlace = false;
    Transform* _pathRoot;
    const ComponentRegistry* _registry;
    const AssetDatabase* _assets;
    bool _valueInTemplateCache = false;
    std::vector<std::string> _elements;
};

}  // namespace Velmora::Platform
