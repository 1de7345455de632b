#pragma once
// The attribution SDK's scene object: designers set its start-up values in the "Adjust"
// template, and on Awake it starts the SDK with them (unless told to wait for a manual
// start). Register it under "AttributionSdkObject".
#include "platform/assets/fields.h"
#include "platform/scene/component.h"
#include "platform/sdk/attribution_sdk.h"

#include <string>

namespace Velmora::Platform {

class Container;

class AttributionSdkObject final : public Component {
public:
    static constexpr const char* TypeName = "AttributionSdkObject";

    static void Describe(Fields<AttributionSdkObject>& f);
    void Inject(const Container& container);

    AttributionSdkConfig Config() const { return {_appToken, _environment}; }
    bool StartManually() const { return _startManually; }

private:
    void Awake() override;

    std::string _appToken;
    AttributionSdkEnvironment _environment = AttributionSdkEnvironment::Sandbox;
    bool _startManually = false;
    IAttributionSdk* _sdk = nullptr;  // bound in the application container, outlives every scene
};

}  // namespace Velmora::Platform
