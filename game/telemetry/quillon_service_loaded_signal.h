#pragma once
// Fired once by the publisher service when the SDK has passed its start scene.
#include "core/base_service_loaded_signal.h"

namespace Velmora::Game {

struct QuillonServiceLoadedSignal : Core::BaseServiceLoadedSignal {
    using BaseServiceLoadedSignal::BaseServiceLoadedSignal;
};

}  // namespace Velmora::Game
