#pragma once
// What the level loader needs of the scene root it builds a level under: the object whose
// scene the level and the world are placed in, and the slot the world in place goes to
// (the level controller reads it from there). The game scene implements it, so the
// loader never needs the scene's own type.
namespace Velmora::Platform {
class GameObject;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class WorldEntity;

class ILevelScene {
public:
    virtual Platform::GameObject& LevelSceneObject() const = 0;
    virtual void SetWorldEntity(WorldEntity* world) = 0;

protected:
    ~ILevelScene() = default;
};

}  // namespace Velmora::Game
