/*
 * Tweens the loading image's fill from empty to full and, on completion, may start the game scene
 * through the mediator that Inject resolved.
 */
#include "game/flow/loading_view.h"

#include "game/flow/intro_scene_mediator.h"
#include "platform/scene/scene_system.h"
#include "platform/sdk/publisher_sdk_core.h"
#include "platform/tween/tween_system.h"

namespace Velmora::Game {

void LoadingView::Describe(Platform::Fields<LoadingView>& f) {
    f.Field("_enableSafeArea", &LoadingView::_enableSafeArea)
        .Field("_updateEveryFrame", &LoadingView::_updateEveryFrame)
        .Field("_loadingImage", &LoadingView::_loadingImage);
}

void LoadingView::Inject(const Platform::Container& container) {
    BaseView::Inject(container);
    _introSceneMediator = &container.Resolve<IntroSceneMediator>();
}

void LoadingView::OnInit() {
    // The tween callback captures its own reference and tests it on each step, so an empty one is
    // skipped.
    Platform::Ref<Platform::Image> image = _loadingImage;
    // Without tweens nothing completes either, so this view then never asks for the game scene.
    if (!_tweens) return;
    _tweens->Float(0.0f, 1.0f, FillSeconds, [image](float v) {
                if (image) image->SetFillAmount(v);
            }, this)
        .OnComplete([this] {
            if (!System().FindObjectOfType<Platform::PublisherSdkCore>(true)) _introSceneMediator->LoadGameScene();
        });
}

}  // namespace Velmora::Game
