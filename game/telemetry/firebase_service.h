#pragma once
// The crash-reporting SDK's service: starts the SDK's dependency check when the container
// starts. Only an "available" answer makes it ready (and fires
// FirebaseServiceLoadedSignal); any other leaves it not ready for good. The SDK delivers
// the answer on the main thread through the main-thread queue, so the flag and the signal
// are only ever touched there.
#include "core/base_service.h"
#include "platform/di/lifecycle.h"
#include "platform/sdk/crash_reporter.h"

#include <memory>

namespace Velmora::Game {

class FirebaseService final : public Core::BaseService, public Platform::IInitializable {
public:
    void Inject(const Platform::Container& container);
    void Initialize() override;

private:
    void OnDependencyCheck(Platform::CrashReporterDependencyStatus status);

    Platform::ICrashReporter* _sdk = nullptr;  // bound in the application container, lives as long
    // A queued answer may outlive a service torn down early (tests, shutdown); it checks this.
    std::shared_ptr<FirebaseService*> _self = std::make_shared<FirebaseService*>(this);
};

}  // namespace Velmora::Game
