// velmora-validate [ASSET_ROOT]: checks the designer assets and lists every problem.
#include "asset_validator/asset_validator.h"
#include "asset_validator/game_rules.h"

#include <iostream>

// The exit code is 0 without findings, 1 with at least one, and 2 when an exception stopped the
// run before it could finish.
int main(int argc, char** argv) {
    try {
        Velmora::Platform::AssetDatabase assets(argc > 1 ? argv[1] : VELMORA_ASSET_ROOT);
        Velmora::Platform::ComponentRegistry registry;
        Velmora::Tools::AssetValidator validator(assets, registry);
        // The validator already holds this registry, and both must be filled before Run, which
        // works with what was added by then.
        Velmora::Tools::AddGameRules(validator, registry);
        const auto findings = validator.Run();
        for (const auto& f : findings) std::cout << f.ToString() << "\n";
        std::cout << (findings.empty() ? "Assets are sound." : std::to_string(findings.size()) + " problem(s).") << "\n";
        return findings.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "velmora-validate: " << e.what() << "\n";
        return 2;
    }
}
