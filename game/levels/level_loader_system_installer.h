#pragma once
// The game scene's second installer: declares LevelLoadedSignal and registers the level
// loader with the designer's two tables, world id -> World record path and level id ->
// Level record path, which only the loader may receive.
#include "game/shared/game_scene_signals.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/di/scene_installer.h"
#include "utils/serializable_dictionary.h"

#include <cstdint>
#include <string>

namespace Velmora::Game {

class LevelLoaderSystemInstaller final : public Platform::SceneInstaller {
public:
    using PathsById = Utils::SerializableDictionary<int32_t, std::string>;

    static void Describe(Platform::Fields<LevelLoaderSystemInstaller>& f);
    // In order: LevelLoadedSignal; LevelLoaderSystem under itself and IInitializable,
    // shared and eager; "WorldPathsById" and "LevelPathsById", injectable only into it.
    void InstallBindings(Platform::Container& container) override;

private:
    PathsById _worldPathsById;
    PathsById _levelPathsById;
};

}  // namespace Velmora::Game
