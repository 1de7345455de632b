#pragma once
#include "platform/di/container.h"

namespace Velmora::Game {

// One FirebaseLogManager under ILogManager and IServiceableManager, eager, fed by
// FirebaseServiceLoadedSignal. Needs the signal bus installed and Platform::ICrashReporter
// bound (resolved here, so bound FromInstance).
class LogManagerInstaller final {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
