#pragma once
// Keeps the runner in the game camera's view on every screen shape. The camera is laid out
// for a 9:16 phone; on a narrower screen the vertical field of view widens so the view
// keeps the width the design shows, and where even that width cannot hold the runner at
// the steering limits (with its half-width and a margin) the camera slides sideways with
// the runner by the share that is needed, and no more. Runs after the follow rig on the
// same object, so it adjusts the pose the rig has just given the camera. Headless, where
// nothing is drawn, it leaves the camera alone.
#include "core/improved_behaviour.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class Camera;
class Container;
class FollowRig;
template <typename T>
class Fields;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class CameraFramingEntity : public Core::ImprovedBehaviour {
public:
    static constexpr float DesignAspect = 9.0f / 16.0f;

    static void Describe(Platform::Fields<CameraFramingEntity>& f);
    void Inject(Platform::Container& container);

    // The vertical field of view (degrees) that keeps the design's horizontal view on a
    // screen of `aspect` (width / height): wider screens keep the designed one.
    static float FieldOfViewFor(float designFieldOfView, float aspect);
    // The share of the runner's sideways position the camera follows, so a runner at
    // `limit` still stands `halfWidth + margin` inside a view reaching `reach` either side.
    static float SideShare(float reach, float limit, float halfWidth, float margin, float maxShare);

    float DesignFieldOfView() const { return _designFieldOfView; }
    float CurrentSideShare() const { return _sideShare; }

    // Sets the camera's field of view and sideways place for the pose the rig gave it.
    void Frame();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Platform::Ref<Platform::Camera> _camera;
    Platform::Ref<Platform::Transform> _runnerTransform;
    float _runnerHalfWidth = 0.6f;
    float _runnerHeight = 2.1f;
    float _margin = 0.3f;
    float _maxSideShare = 0.5f;

    Platform::FollowRig* _rig = nullptr;  // on our own object
    float _designFieldOfView = 60;
    float _sideShare = 0;
    bool _shown = true;  // false in a headless game
};

}  // namespace Velmora::Game
