#pragma once
// The root of a level's track. It only reaches the finish slot machine inside its own
// tree, so the level controller can wire the finish after the level is loaded.
#include "platform/scene/component.h"

namespace Velmora::Game {

class FinishBlockEntity;

class PlatformEntity : public Platform::Component {
public:
    // The first FinishBlockEntity in this platform's tree (inactive parts included), or
    // null. A template so the runner does not depend on the finish: callers include
    // game/finish/finish_block_entity.h.
    template <typename T = Game::FinishBlockEntity>
    T* FinishBlockEntity() const {
        return GetComponentInChildren<T>(true);
    }
};

}  // namespace Velmora::Game
