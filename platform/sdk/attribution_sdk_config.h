#pragma once
// What the attribution SDK is started with; the values live on its scene object.
#include <string>

namespace Velmora::Platform {

enum class AttributionSdkEnvironment { Sandbox = 0, Production = 1 };

struct AttributionSdkConfig {
    std::string appToken;
    AttributionSdkEnvironment environment = AttributionSdkEnvironment::Sandbox;
};

}  // namespace Velmora::Platform
