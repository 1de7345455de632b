/*
 * Reads the SDK's start-up values from the scene object's fields and starts the SDK with them on
 * Awake. Inject has to run before Awake, which throws without an SDK or with an empty token.
 */
#include "platform/sdk/attribution_sdk_object.h"

#include "platform/di/container.h"
#include "platform/scene/game_object.h"

#include <stdexcept>

namespace Velmora::Platform {

void AttributionSdkObject::Describe(Fields<AttributionSdkObject>& f) {
    f.Field("appToken", &AttributionSdkObject::_appToken);
    f.Enum("environment", &AttributionSdkObject::_environment,
           {{"Sandbox", AttributionSdkEnvironment::Sandbox}, {"Production", AttributionSdkEnvironment::Production}});
    f.Field("startManually", &AttributionSdkObject::_startManually);
}

void AttributionSdkObject::Inject(const Container& container) { _sdk = &container.Resolve<IAttributionSdk>(); }

void AttributionSdkObject::Awake() {
    // Returns before the checks, so an object set to start manually may lack both SDK and token.
    if (_startManually) return;
    const std::string where = "attribution SDK object '" + GetGameObject().Name() + "'";
    if (!_sdk) throw std::logic_error(where + " was not injected with the attribution SDK");
    if (_appToken.empty()) throw std::invalid_argument(where + ": field 'appToken' is empty");
    _sdk->Start(Config());
}

}  // namespace Velmora::Platform
