/*
 * Fills the caller's registry with pairs of a text name and a component class, first the engine's
 * building blocks and then the game's own views and entities. Nothing is kept here and nothing is
 * created; the only effect is on the registry passed in. The compiler doesn't tie a string to the
 * class beside it, so renaming a class leaves its registered name as it was, and the two have to
 * be kept in step by hand.
 */
#include "game/ui/ui_components.h"

#include "game/ui/challenge_offer_popup_view.h"
#include "game/ui/coin_animation_ui_entity.h"
#include "game/ui/drag_and_drop_ui_entity.h"
#include "game/ui/drag_to_play_ui_entity.h"
#include "game/ui/game_view.h"
#include "game/ui/home_view.h"
#include "game/ui/level_report_popup_view.h"
#include "game/ui/localized_text_ui_entity.h"
#include "game/ui/progress_bar_view.h"
#include "game/ui/settings_popup_view.h"
#include "game/ui/title_bar_view.h"
#include "game/ui/upgrade_button_ui_entity.h"
#include "game/ui/upgrade_popup_view.h"
#include "platform/assets/component_registry.h"
#include "platform/particles/particle_emitter.h"
#include "platform/ui/button.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace Velmora::Game {

void RegisterUiComponents(Platform::ComponentRegistry& registry) {
    // The same names the game's bootstrap uses; registering them again is harmless.
    registry.Register<Platform::Canvas>("Canvas");
    registry.Register<Platform::Image>("Image");
    registry.Register<Platform::TextLabel>("TextLabel");
    registry.Register<Platform::Button>("Button");
    registry.Register<Platform::CameraImage>("CameraImage");
    registry.Register<Platform::RectTransform>("RectTransform");
    registry.Register<Platform::ParticleEmitter>("ParticleEmitter");  // the flying coins

    // A new view or entity needs its own line here as well as its include above. Plain helpers
    // don't belong in the list: UpgradeShop, for one, is an ordinary member of UpgradePopupView
    // and not a component.
    registry.Register<GameView>("GameView");
    registry.Register<TitleBarView>("TitleBarView");
    registry.Register<ProgressBarView>("ProgressBarView");
    registry.Register<HomeView>("HomeView");
    registry.Register<DragAndDropUIEntity>("DragAndDropUIEntity");
    registry.Register<DragToPlayUIEntity>("DragToPlayUIEntity");
    registry.Register<CoinAnimationUIEntity>("CoinAnimationUIEntity");
    registry.Register<LevelReportPopupView>("LevelReportPopupView");
    registry.Register<UpgradeButtonUIEntity>("UpgradeButtonUIEntity");
    registry.Register<UpgradePopupView>("UpgradePopupView");
    registry.Register<ChallengeOfferPopupView>("ChallengeOfferPopupView");
    registry.Register<SettingsPopupView>("SettingsPopupView");
    registry.Register<LocalizedTextUIEntity>("LocalizedTextUIEntity");
}

}  // namespace Velmora::Game
