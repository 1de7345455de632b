/*
 * Extends the base installer with one more designer-set reference, bound under an id that the
 * scene root alone can receive.
 */
#pragma once
// A scene installer that also hands the scene root its main camera.
#include "game/flow/base_scene_installer.h"
#include "platform/camera/camera.h"

namespace Velmora::Game {

template <typename TScene, typename TMediator, typename... MediatorInterfaces>
class BaseGameSceneInstaller : public BaseSceneInstaller<TScene, TMediator, MediatorInterfaces...> {
    using Base = BaseSceneInstaller<TScene, TMediator, MediatorInterfaces...>;

public:
    template <typename Self>
    static void DescribeBase(Platform::Fields<Self>& f) {
        // The base fields are described first, so a derived installer needs just one DescribeBase
        // call.
        Base::DescribeBase(f);
        f.Field("_mainCamera", &BaseGameSceneInstaller::_mainCamera);
    }

    void InstallBindings(Platform::Container& container) override {
        Base::InstallBindings(container);
        // Required throws when the camera is unset, naming the object and field, so installation
        // stops there.
        container.Bind<Platform::Camera>()
            .FromInstance(this->Required(_mainCamera, "_mainCamera"))
            .WithId("MainCamera")
            .template WhenInjectedInto<TScene>();
    }

    Platform::Ref<Platform::Camera> _mainCamera;
};

}  // namespace Velmora::Game
