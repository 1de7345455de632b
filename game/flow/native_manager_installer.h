#pragma once
// Installs the native service: IOSNativeManager as INativeManager on every platform,
// one shared instance, eager. Expects bound already: Platform::IStoreReview.
#include "platform/di/container.h"

namespace Velmora::Game {

class NativeManagerInstaller {
public:
    static void InstallBindings(Platform::Container& container);
};

}  // namespace Velmora::Game
