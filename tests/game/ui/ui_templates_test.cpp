// Every screen and popup template the game ships builds with the UI components, and its
// references land on the parts they name.
#include "game/ui/coin_animation_ui_entity.h"
#include "game/ui/level_report_popup_view.h"
#include "tests/game/ui/ui_test_support.h"

#include <gtest/gtest.h>

using namespace Velmora;
using namespace Velmora::Game;
using namespace Velmora::Game::UiTests;

namespace {

TEST(UiTemplates, EveryShippedScreenAndPopupBuilds) {
    Platform::Application app;
    Platform::AssetDatabase assets(GameAssetRoot());
    Platform::ComponentRegistry registry;
    RegisterUiComponents(registry);
    Platform::TemplateInstantiator templates(assets, registry);
    int built = 0;
    for (const char* folder : {"UI", "Popups"}) {
        // Templates are found by listing the folders, so a new one is covered without touching
        // this test. The path drops the file extension: a file whose stem is LevelReportPopupView
        // in Popups becomes "Popups/LevelReportPopupView".
        for (const auto& entry : std::filesystem::directory_iterator(GameAssetRoot() / folder)) {
            const std::string path = std::string(folder) + "/" + entry.path().stem().string();
            // A non-fatal check, so one broken template does not hide the next; the path in the
            // message tells which failed.
            EXPECT_NO_THROW(templates.Instantiate(path, app.Scenes().ActiveScene())) << path;
            ++built;
        }
    }
    // Without this floor, empty folders would pass, because the loop body would not run.
    EXPECT_GE(built, 7);
}

TEST(UiTemplates, TheLevelReportTemplateWiresEveryPart) {
    UiWorld world;
    world.AddGameView();
    world.Start();
    auto& p = world.scene->GetPopupController().ShowPopupView<LevelReportPopupView>(
        "LevelReportPopupView", [](LevelReportPopupView& v) { v.InitWithData(1, 1, 1); });
    EXPECT_TRUE(p._progressionPanelGo && p._tokenAmountTMP && p._incomeMultiplierTMP && p._slotMultiplierTMP &&
                p._progressionTMP && p._progressionBarImage && p._progressionIconImage &&
                p._claimWithRewardedButtonTMP && p._claimButtonTMP && p._claimWithRewardedButtonHintTransform &&
                p._claimWithRewardedButtonHintTMP && p._claimWithRewardedButton && p._claimButton && p._loadingIconGo &&
                p._readyIconGo);
    // Fatal, because the lines below dereference these references.
    ASSERT_TRUE(p._claimCoinAnimationUIEntity && p._claimWithRewardedCoinAnimationUIEntity);
    // Both references have the same type, so a template that points them at one entity would pass
    // the null check above; comparing the pointers catches it.
    EXPECT_NE(p._claimCoinAnimationUIEntity.Get(), p._claimWithRewardedCoinAnimationUIEntity.Get());
    EXPECT_FALSE(p._claimCoinAnimationUIEntity->_sampleImage->GetGameObject().ActiveSelf()) << "the sample coin hides";
    EXPECT_FALSE(p._claimButton->Interactable()) << "the plain claim waits for its reveal";
}

}  // namespace
