/*
 * Binds the runner's component types to the strings the registry knows them by, in a single call
 * that takes the registry from its caller and keeps no state of its own.
 */
#include "game/runner/feedback_effects_entity.h"
#include "game/runner/runner_components.h"

#include "game/runner/camera_framing_entity.h"
#include "game/runner/camera_target_entity.h"
#include "game/runner/figure_paint.h"
#include "game/runner/hammer_animation.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/platform_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/runner/tween_animation.h"
#include "game/runner/virtual_camera_entity.h"
#include "platform/assets/component_registry.h"

namespace Velmora::Game {

// Each type is listed by hand, so a new component needs both its include and its line here. The
// strings are separate from the C++ names: renaming a class leaves its key as it was, while
// changing a string breaks the templates that still use the old one.
void RegisterRunnerComponents(Platform::ComponentRegistry& registry) {
    registry.Register<PlayerEntity>("PlayerEntity");
    registry.Register<FeedbackEffectsEntity>("FeedbackEffectsEntity");
    registry.Register<FigurePaint>("FigurePaint");
    registry.Register<PlayerSplineEntity>("PlayerSplineEntity");
    registry.Register<TokenEntity>("TokenEntity");
    registry.Register<TokenGroupEntity>("TokenGroupEntity");
    registry.Register<ObstacleEntity>("ObstacleEntity");
    registry.Register<HammerAnimation>("HammerAnimation");
    registry.Register<TweenAnimation>("TweenAnimation");
    registry.Register<PlatformEntity>("PlatformEntity");
    registry.Register<CameraTargetEntity>("CameraTargetEntity");
    registry.Register<VirtualCameraEntity>("VirtualCameraEntity");
    registry.Register<CameraFramingEntity>("CameraFramingEntity");
}

}  // namespace Velmora::Game
