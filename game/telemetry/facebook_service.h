#pragma once
// The social network SDK's service: asks the SDK to initialise when the container starts
// and announces the answer, ready or not, with FacebookServiceLoadedSignal.
#include "core/base_service.h"
#include "platform/di/lifecycle.h"
#include "platform/sdk/social_sdk.h"

#include <memory>

namespace Velmora::Game {

class FacebookService final : public Core::BaseService, public Platform::IInitializable {
public:
    void Inject(const Platform::Container& container);
    void Initialize() override;

private:
    void OnInitComplete();

    Platform::ISocialSdk* _sdk = nullptr;  // bound in the application container, lives as long
    // The SDK's answer may come after a service torn down early (tests, shutdown).
    std::shared_ptr<FacebookService*> _self = std::make_shared<FacebookService*>(this);
};

}  // namespace Velmora::Game
