#pragma once
#include "core/base_service_installer.h"
#include "game/telemetry/facebook_service.h"
#include "game/telemetry/facebook_service_loaded_signal.h"

namespace Velmora::Game {

// Needs Platform::ISocialSdk bound and the signal bus installed.
class FacebookServiceInstaller final
    : public Core::BaseServiceInstaller<FacebookService, FacebookServiceLoadedSignal, Platform::IInitializable> {};

}  // namespace Velmora::Game
