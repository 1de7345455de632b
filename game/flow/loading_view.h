#pragma once
// The intro scene's loading bar: fills over 2 s. When it is full and the publisher's
// SDK is not in the build, it loads the game itself; otherwise the SDKs' answers do.
#include "core/base_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"

namespace Velmora::Game {

class IntroSceneMediator;

class LoadingView final : public Core::BaseView {
public:
    static constexpr float FillSeconds = 2.0f;

    static void Describe(Platform::Fields<LoadingView>& f);
    void Inject(const Platform::Container& container);

    void OnInit() override;

    Platform::Ref<Platform::Image> _loadingImage;

private:
    IntroSceneMediator* _introSceneMediator = nullptr;  // the scene container's; outlives the view
};

}  // namespace Velmora::Game
