#pragma once
// Loads every designer asset and reports, with the asset path and the field, what the
// game relies on that is missing or inconsistent. Each finding is one line; an empty
// list means the assets are sound. Rules of later features are added as checks.
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmora::Tools {

struct ValidationFinding {
    std::string asset;    // asset path, e.g. "Levels/Level_3"
    std::string message;  // what is wrong, naming the field
    std::string ToString() const { return asset + ": " + message; }
};

class AssetValidator {
public:
    using Check = std::function<void(AssetValidator&)>;

    AssetValidator(Platform::AssetDatabase& assets, const Platform::ComponentRegistry& registry);

    // Every check: JSON that parses, templates that build, then the registered rules.
    std::vector<ValidationFinding> Run();
    void AddCheck(Check check) { _checks.push_back(std::move(check)); }

    // For checks.
    // Errors that already begin with the asset's path are not prefixed twice.
    void Report(std::string asset, std::string message) {
        if (message.rfind(asset + ": ", 0) == 0) message.erase(0, asset.size() + 2);
        _findings.push_back({std::move(asset), std::move(message)});
    }
    Platform::AssetDatabase& Assets() const { return _assets; }
    const Platform::ComponentRegistry& Registry() const { return _registry; }
    // True for assets that describe an object tree (a name, components, children or a
    // placed template at the top).
    static bool LooksLikeTemplate(const nlohmann::json& json);

private:
    void CheckJsonAndTemplates();

    Platform::AssetDatabase& _assets;
    const Platform::ComponentRegistry& _registry;
    std::vector<Check> _checks;
    std::vector<ValidationFinding> _findings;
};

}  // namespace Velmora::Tools
