#pragma once
// The intro scene's installer: the scene framework's bindings, and the publisher's
// readiness routed to the intro mediator.
#include "game/flow/base_scene_installer.h"
#include "game/flow/intro_scene.h"
#include "game/flow/intro_scene_mediator.h"
#include "game/telemetry/quillon_service_loaded_signal.h"

namespace Velmora::Game {

class IntroSceneInstaller final
    : public BaseSceneInstaller<IntroScene, IntroSceneMediator, Platform::IInitializable, Platform::IDisposable> {
public:
    static void Describe(Platform::Fields<IntroSceneInstaller>& f) { DescribeBase(f); }
    void InstallBindings(Platform::Container& container) override {
        BaseSceneInstaller::InstallBindings(container);
        container.BindSignal<QuillonServiceLoadedSignal>().ToMethod<IntroSceneMediator>(
            &IntroSceneMediator::OnQuillonServiceReady);
    }
};

}  // namespace Velmora::Game
