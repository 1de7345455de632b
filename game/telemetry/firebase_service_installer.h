#pragma once
#include "core/base_service_installer.h"
#include "game/telemetry/firebase_service.h"
#include "game/telemetry/firebase_service_loaded_signal.h"

namespace Velmora::Game {

// Needs Platform::ICrashReporter bound and the signal bus installed.
class FirebaseServiceInstaller final
    : public Core::BaseServiceInstaller<FirebaseService, FirebaseServiceLoadedSignal, Platform::IInitializable> {};

}  // namespace Velmora::Game
