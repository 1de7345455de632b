#pragma once

namespace Velmora::Game {

// The stages of one level, as the level controller runs them.
class ILevelController {
public:
    virtual ~ILevelController() = default;
    virtual void OnLevelLoaded() = 0;
    virtual void OnLevelStart() = 0;
    virtual void OnLevelFinish() = 0;
    virtual void OnLevelFail() = 0;
};

}  // namespace Velmora::Game
