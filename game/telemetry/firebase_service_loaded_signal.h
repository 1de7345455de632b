#pragma once
// Fired once by the crash-reporting service when its dependencies are available.
#include "core/base_service_loaded_signal.h"

namespace Velmora::Game {

struct FirebaseServiceLoadedSignal : Core::BaseServiceLoadedSignal {
    using BaseServiceLoadedSignal::BaseServiceLoadedSignal;
};

}  // namespace Velmora::Game
