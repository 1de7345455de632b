// A designer asset as anything at all, read as a template through the asset database and
// built with the game's components among the game's real assets: it is built, or refused
// with an asset error naming it. Services are not injected (building stops there), so
// only reading and building are under test, never a component run without its services.
#include "fuzz/fuzz_folder.h"
#include "game/flow/game_components.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/template_instantiator.h"
#include "platform/scene/scene_system.h"

#include <stdexcept>

using namespace Velmora;

namespace {
struct StopAtInjection {};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Platform::ComponentRegistry registry;  // types are found by its address: never copied
    static const bool registered = [] {
        Game::RegisterGameComponents(registry);
        return true;
    }();
    (void)registered;
    const std::filesystem::path root = Fuzz::AssetCopy();
    Fuzz::WriteFile(root / "Fuzz.json", data, size);
    Platform::AssetDatabase assets(root);
    Platform::TemplateInstantiator instantiator(assets, registry);
    Platform::SceneSystem scenes;
    const Platform::Injector stop = [](Platform::Component&) { throw StopAtInjection{}; };
    try {
        instantiator.Instantiate("Fuzz", scenes.ActiveScene(), &stop);
    } catch (const StopAtInjection&) {
    } catch (const std::exception&) {
        // An AssetError naming the asset, or another clear refusal.
    }
    return 0;
}
