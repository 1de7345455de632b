// The challenge offer popup in the desktop game, for each shipped offer: its challenge
// is built live under the game scene's preview holder, far from the track, and the
// popup's window shows it through the holder's camera. The window sees nothing of the
// level (checked in the scene: every mesh in the preview camera's view belongs to the
// composition), is not an empty sky (checked in the picture) and moves (the view sways
// and the challenge animates). Pictures: build/test-output/offer_preview_<id>.png.
#include "render_fixture.h"

#include "apps/desktop/desktop_game.h"
#include "core/popup_controller.h"
#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_scene_mediator.h"
#include "game/levels/challenge_offer.h"
#include "game/shared/scene_names.h"
#include "game/ui/challenge_offer_popup_view.h"
#include "platform/assets/asset_database.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/ui_element_rect.h"

#include <cstdlib>

namespace Velmora::Apps::Testing {

namespace {

// Serves both as the game's configured step and as the time given to each Frame call, so frame
// counts read as time: 60 frames are one second, 30 are half.
constexpr double FrameSeconds = 1.0 / 60.0;

// The walk starts at t itself, so a mesh sitting on the root object counts as below it; running
// out of parents means it belongs elsewhere.
bool Below(const Platform::Transform& t, const Platform::Transform& root) {
    for (const Platform::Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

class OfferPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        char pattern[] = "/tmp/velmora-offer-test-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        DesktopOptions options;
        options.dataDir = pattern;
        options.width = 540;
        options.height = 960;
        options.step = FrameSeconds;
        game = std::make_unique<DesktopGame>(options);
        game->SetDrawEachFrame(false);  // only the moments photographed are drawn
        for (int i = 0; i < 60 * 30 && !Level(); ++i) Frames(1);
        ASSERT_TRUE(Level()) << "the game scene never came up";
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame(FrameSeconds);
    }
    // Null while another scene is active or the scene has no container yet, which lets SetUp poll
    // it frame by frame.
    Game::GameSceneMediator* Level() {
        if (game->GameBoot().App().Scenes().ActiveScene().Name() != Game::SceneNames::GAME) return nullptr;
        Platform::Container* scene = game->GameBoot().ActiveSceneContainer();
        return scene ? scene->TryResolve<Game::GameSceneMediator>() : nullptr;
    }
    Picture Shot() {
        int w = 0, h = 0;
        // Kept as its own statement because Screenshot fills w and h, which the Picture
        // constructor then needs.
        auto pixels = game->Screenshot(w, h);
        return Picture(std::move(pixels), w, h);
    }

    std::unique_ptr<DesktopGame> game;
};

TEST_F(OfferPreviewTest, EachOfferShowsItsChallengeLiveAndNothingOfTheLevel) {
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    Game::ChallengeOfferCompositionHolderEntity* holder = Level()->Scene().ChallengeOfferCompositionHolderEntity();
    ASSERT_TRUE(holder) << "the game scene has no preview holder";
    ASSERT_TRUE(holder->PreviewCamera());
    const Platform::Screen& screen = game->GameBoot().GetScreen();
    int offers = 0;
    for (const std::string& record : assets.List("Offers/Records")) {
        SCOPED_TRACE(record);
        ++offers;
        const Game::ChallengeOffer offer = Game::ChallengeOffer::Load(assets, record);
        // The id is the number after the last underscore: a record ending in "_12" gives 12.
        const int32_t id = std::atoi(record.substr(record.rfind('_') + 1).c_str());
        auto& popup = Level()->Scene().GetPopupController().ShowPopupView<Game::ChallengeOfferPopupView>(
            "ChallengeOfferPopupView", [&](Game::ChallengeOfferPopupView& v) { v.InitWithData(id, offer); });
        Frames(40);

        Platform::GameObject* composition = popup.Composition();
        ASSERT_TRUE(composition) << "no live preview";
        EXPECT_TRUE(composition->GetComponentInChildren<Game::BaseChallengeEntity>()) << "the challenge itself";
        ASSERT_TRUE(popup._previewCameraImage && popup._previewCameraImage->Shows());
        Platform::Camera& camera = *holder->PreviewCamera();

        // Every mesh the preview camera can see is part of the composition.
        std::vector<Platform::MeshRenderer*> meshes;
        game->GameBoot().App().Scenes().FindObjectsOfType(meshes);
        const glm::mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
        int seen = 0;
        for (Platform::MeshRenderer* mesh : meshes) {
            if (!mesh->IsActiveAndEnabled()) continue;
            const glm::vec4 clip = viewProj * glm::vec4(mesh->GetTransform().Position(), 1);
            // The view test in clip space, without dividing by w: with w = 10, x = 4 is inside and
            // x = 12 is outside. A point with w of zero or less is not in front of the camera.
            // Only the mesh's position is tested, not its extent.
            if (clip.w <= 0 || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w || std::abs(clip.z) > clip.w) continue;
            ++seen;
            EXPECT_TRUE(Below(mesh->GetTransform(), composition->GetTransform()))
                << "'" << mesh->GetGameObject().Name() << "' of the level shows in the preview";
        }
        EXPECT_GT(seen, 10) << "the preview camera sees little of the challenge";

        // The window: the challenge in it, not a blank sky, and it moves.
        const Platform::Rect r = Platform::UiElementRect(popup._previewCameraImage->GetGameObject(), screen);
        // Insets the window by 8 pixels on each side, hence 16 off each size, to keep its edges
        // out of the counts: a window 200 wide at x = 100 is read from 108 to 291.
        const int x0 = static_cast<int>(r.x) + 8, y0 = static_cast<int>(r.y) + 8;
        const int w = static_cast<int>(r.width) - 16, h = static_cast<int>(r.height) - 16;
        const Picture before = Shot();
        before.Save("offer_preview_" + std::to_string(id) + ".png");
        // Blue must beat red by more than 25 and be no less than green: (120, 170, 220) counts as
        // sky, (200, 190, 210) does not.
        const auto skyLike = [](Rgb c) { return c.b > c.r + 25 && c.b >= c.g; };
        const int notSky = w * h - before.Count(x0, y0, w, h, skyLike);
        EXPECT_GT(notSky, w * h / 5) << "the window is mostly empty sky";
        Frames(60);
        const Picture after = Shot();
        int changed = 0;
        // Samples every second pixel in both directions, about a quarter of the area, which is the
        // division by 4 in the check below; the further 50 asks for over 2% of the samples. For
        // 184 by 300 pixels that is more than 276 changed.
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + w; x += 2) {
                const Rgb a = before.At(x, y), b = after.At(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
            }
        EXPECT_GT(changed, w * h / 4 / 50) << "the preview stood still for a second";

        popup.Hide();
        // Half a second for the popup to go; the holder must be empty and its camera off before
        // the next offer reuses them.
        Frames(30);
        EXPECT_FALSE(holder->CompositionGo()) << "the preview goes with the popup";
        EXPECT_FALSE(camera.Enabled());
    }
    // Without a minimum, an empty record list would skip the loop and pass with nothing checked.
    EXPECT_GE(offers, 5);
}

}  // namespace

}  // namespace Velmora::Apps::Testing
