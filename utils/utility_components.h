#pragma once
// The game-side components that live in utils, under their template names ("BatchGroup").
namespace Velmora::Platform {
class ComponentRegistry;
}

namespace Velmora::Utils {

// Safe to call more than once on the same registry.
void RegisterUtilityComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Utils
