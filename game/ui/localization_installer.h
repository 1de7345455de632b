#pragma once
// Installs the localisation tables: Localization, one shared instance, eager, in the
// default language. Expects bound already: Platform::AssetDatabase. Log providers
// (ILogManager) are used when bound, whenever they are.
#include "game/ui/localization.h"
#include "platform/di/container.h"

namespace Velmora::Game {

class LocalizationInstaller {
public:
    static void InstallBindings(Platform::Container& container) {
        container.Bind<Localization>().FromNew().AsSingle().NonLazy();
    }
};

}  // namespace Velmora::Game
