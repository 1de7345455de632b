/*
 * Starts the crash-reporting SDK's dependency check and, on the answer Available, marks the
 * service ready, creates the SDK's default app and announces the service.
 */
#include "game/telemetry/firebase_service.h"

#include "game/telemetry/firebase_service_loaded_signal.h"

namespace Velmora::Game {

void FirebaseService::Inject(const Platform::Container& container) {
    BaseService::Inject(container);
    _sdk = &container.Resolve<Platform::ICrashReporter>();
}

void FirebaseService::Initialize() {
    // The callback holds only a weak pointer, so it does not keep _self alive and does nothing
    // once the service is gone.
    std::weak_ptr<FirebaseService*> self = _self;
    _sdk->CheckDependenciesAsync([self](Platform::CrashReporterDependencyStatus status) {
        if (auto alive = self.lock()) (*alive)->OnDependencyCheck(status);
    });
}

void FirebaseService::OnDependencyCheck(Platform::CrashReporterDependencyStatus status) {
    if (status != Platform::CrashReporterDependencyStatus::Available) return;
    // A repeated Available answer stops here, so the app is created and the signal fired only
    // once.
    if (IsReady()) return;
    SetIsReady(true);
    _sdk->CreateDefaultApp();
    _signalBus->Fire(FirebaseServiceLoadedSignal(this));
}

}  // namespace Velmora::Game
