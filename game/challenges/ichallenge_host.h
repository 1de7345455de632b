#pragma once
// What a challenge needs of the level that runs it: the runner to slow, stop, slide and
// restart, and the camera rig to move aside and back. The level controller is the host
// in the game; tests hand a challenge a host of their own.
namespace Velmora::Game {

class CameraTargetEntity;
class PlayerEntity;
class VirtualCameraEntity;

class IChallengeHost {
public:
    virtual ~IChallengeHost() = default;
    // Any of them may be missing from a scene; a challenge then leaves that part alone.
    virtual PlayerEntity* ChallengePlayer() const = 0;
    virtual CameraTargetEntity* ChallengeCameraTarget() const = 0;
    virtual VirtualCameraEntity* ChallengeVirtualCamera() const = 0;
};

}  // namespace Velmora::Game
