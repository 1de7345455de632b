#pragma once
// Where a challenge object sits in the scene ("Level/Dice/Board/Die0"), for error messages.
#include <string>

#include "platform/scene/game_object.h"

namespace Velmora::Game {

inline std::string ScenePath(const Platform::GameObject& object) {
    std::string path;
    for (const Platform::GameObject* o = &object; o; o = o->ParentObject())
        path = o->Name() + (path.empty() ? "" : "/" + path);
    return path;
}

}  // namespace Velmora::Game
