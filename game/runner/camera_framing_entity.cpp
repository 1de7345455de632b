/*
 * Each late update, widens the game camera's field of view on narrow screens and re-places the
 * camera from the follow rig's pose plus a sideways slide toward the runner. Awake captures the
 * designed field of view that every later frame starts from, and Inject decides whether framing
 * runs at all. Frame feeds the live aspect and the runner's depth through the two static formulas,
 * which hold no state.
 */
#include "game/runner/camera_framing_entity.h"

#include "game/shared/game_values.h"
#include "platform/app/launch_options.h"
#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_rig.h"
#include "platform/di/container.h"
#include "platform/scene/game_object.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Velmora::Game {

void CameraFramingEntity::Describe(Platform::Fields<CameraFramingEntity>& f) {
    f.Field("_camera", &CameraFramingEntity::_camera)
        .Field("_runnerTransform", &CameraFramingEntity::_runnerTransform)
        .Field("_runnerHalfWidth", &CameraFramingEntity::_runnerHalfWidth)
        .Field("_runnerHeight", &CameraFramingEntity::_runnerHeight)
        .Field("_margin", &CameraFramingEntity::_margin)
        .Field("_maxSideShare", &CameraFramingEntity::_maxSideShare);
}

// Horizontal reach is tan(half angle) times aspect, so the tangent grows by DesignAspect / aspect:
// 60 degrees at aspect 0.45 gives 0.577 * 1.25 = 0.722, about 71.6 degrees. A non-positive aspect
// returns the design value before the division.
float CameraFramingEntity::FieldOfViewFor(float designFieldOfView, float aspect) {
    if (aspect <= 0 || aspect >= DesignAspect) return designFieldOfView;
    const float halfTan = std::tan(designFieldOfView * 0.5f * Platform::Math::Deg2Rad) * DesignAspect / aspect;
    return 2 * std::atan(halfTan) * Platform::Math::Rad2Deg;
}

// With reach 5, limit 5, half-width 0.6 and margin 0.3 the share is 1 - 4.1 / 5 = 0.18. When
// maxShare caps the result, the full margin is no longer guaranteed.
float CameraFramingEntity::SideShare(float reach, float limit, float halfWidth, float margin, float maxShare) {
    if (limit <= 0) return 0;
    return std::clamp(1 - (reach - halfWidth - margin) / limit, 0.0f, maxShare);
}

void CameraFramingEntity::Awake() {
    ImprovedBehaviour::Awake();
    _rig = GetComponent<Platform::FollowRig>();
    if (!_rig)
        throw std::logic_error("CameraFramingEntity on '" + GetGameObject().Name() + "' needs a FollowRig on the same object");
    // Read once, before Frame overwrites it; rereading it later would compound the widening.
    if (Platform::Camera* camera = _camera.Get()) _designFieldOfView = camera->FieldOfView();
}

void CameraFramingEntity::Inject(Platform::Container& container) {
    const auto* launch = container.TryResolve<Platform::LaunchOptions>();
    // Without bound launch options the game counts as shown.
    _shown = !launch || !launch->headless;
}

void CameraFramingEntity::LateUpdate() {
    if (_shown) Frame();
}

void CameraFramingEntity::Frame() {
    Platform::Camera* camera = _camera.Get();
    if (!camera || camera->Orthographic()) return;
    const float aspect = camera->Aspect();
    const float fieldOfView = FieldOfViewFor(_designFieldOfView, aspect);
    camera->SetFieldOfView(fieldOfView);

    const Platform::Transform* runner = _runnerTransform.Get();
    if (!runner) return;
    // The sideways slide starts from the rig's pose each frame, so it never adds up.
    const Platform::Transform& rigPose = _rig->GetTransform();
    const Platform::Vector3 eye = rigPose.Position();
    const Platform::Vector3 forward = rigPose.Forward();
    const Platform::Vector3 feet = runner->Position();
    // The runner's nearer end in depth is where the view is narrowest.
    const float depth = std::min(glm::dot(feet - eye, forward),
                                 glm::dot(feet + Platform::Vector3{0, _runnerHeight, 0} - eye, forward));
    const Platform::Vector2 limits = GameValues::PlatformMinMax;
    _sideShare = 0;
    // At or behind the near plane the share stays 0, leaving the camera on the rig's pose.
    if (depth > camera->NearClipPlane()) {
        const float reach = depth * std::tan(fieldOfView * 0.5f * Platform::Math::Deg2Rad) * aspect;
        _sideShare = SideShare(reach, std::max(std::fabs(limits.x), std::fabs(limits.y)), _runnerHalfWidth, _margin,
                               _maxSideShare);
    }
    // A runner beyond the limits pulls the camera no further than the limit itself would.
    const float side = std::clamp(feet.x, std::min(limits.x, limits.y), std::max(limits.x, limits.y));
    camera->GetTransform().SetPositionAndRotation(eye + Platform::Vector3{_sideShare * side, 0, 0}, rigPose.Rotation());
}

}  // namespace Velmora::Game
