/*
 * Builds the list of findings for a whole asset set: Run empties the shared list, makes the
 * built-in pass over each listed asset, then calls the registered checks, which add to the same
 * list through Report. A failure in one asset or one check becomes a finding and the rest still
 * runs.
 */
#include "asset_validator/asset_validator.h"

#include "platform/assets/template_instantiator.h"
#include "platform/scene/scene_system.h"

namespace Velmora::Tools {

AssetValidator::AssetValidator(Platform::AssetDatabase& assets, const Platform::ComponentRegistry& registry)
    : _assets(assets), _registry(registry) {}

bool AssetValidator::LooksLikeTemplate(const nlohmann::json& json) {
    return json.is_object() && (json.contains("components") || json.contains("children") || json.contains("template"));
}

std::vector<ValidationFinding> AssetValidator::Run() {
    // The list is kept between calls, so without this a second Run would repeat the findings of
    // the first.
    _findings.clear();
    CheckJsonAndTemplates();
    for (const Check& check : _checks) {
        try {
            check(*this);
        } catch (const std::exception& e) {
            Report("(check)", std::string("a check failed: ") + e.what());
        }
    }
    return _findings;
}

void AssetValidator::CheckJsonAndTemplates() {
    // Templates are built under an inactive holder, so no component wakes: building
    // reads every field and resolves every reference, which is what can be wrong.
    Platform::SceneSystem scenes;
    Platform::GameObject& holder = Platform::GameObject::Create(scenes.ActiveScene(), "Validation");
    holder.SetActive(false);
    Platform::TemplateInstantiator templates(_assets, _registry);
    for (const std::string& path : _assets.List()) {
        // A pointer, so that the parsed asset is still reachable after the try block that loads
        // it.
        const nlohmann::json* json = nullptr;
        try {
            json = &_assets.LoadJson(path);
        } catch (const std::exception& e) {
            Report(path, e.what());
            continue;
        }
        if (!LooksLikeTemplate(*json)) continue;
        try {
            Platform::GameObject& built = templates.Instantiate(path, &holder.GetTransform());
            Platform::Object::DestroyImmediate(&built);
        } catch (const std::exception& e) {
            Report(path, e.what());
        }
    }
}

}  // namespace Velmora::Tools
