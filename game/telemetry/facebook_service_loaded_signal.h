#pragma once
// Fired once by the social network service when its SDK has answered (ready or not).
#include "core/base_service_loaded_signal.h"

namespace Velmora::Game {

struct FacebookServiceLoadedSignal : Core::BaseServiceLoadedSignal {
    using BaseServiceLoadedSignal::BaseServiceLoadedSignal;
};

}  // namespace Velmora::Game
