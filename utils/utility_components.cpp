/*
 * Ties the template name "BatchGroup" to its class in the registry the caller passes.
 */
#include "utils/utility_components.h"

#include "platform/assets/component_registry.h"
#include "utils/batch_group.h"

namespace Velmora::Utils {

void RegisterUtilityComponents(Platform::ComponentRegistry& registry) { registry.Register<BatchGroup>("BatchGroup"); }

}  // namespace Velmora::Utils
