#pragma once
// Fired once by the attribution service when its SDK object is in place.
#include "core/base_service_loaded_signal.h"

namespace Velmora::Game {

struct AdjustServiceLoadedSignal : Core::BaseServiceLoadedSignal {
    using BaseServiceLoadedSignal::BaseServiceLoadedSignal;
};

}  // namespace Velmora::Game
