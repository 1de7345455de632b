#pragma once
// The installer every scene carries: the scene's canvases and popup table (for the scene
// root only), the scene root found on the installer's own object, and the scene's
// mediator, both shared and created when the scene's container starts.
#include "core/base_scene.h"
#include "core/iscene.h"
#include "game/levels/ilevel_scene.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"
#include "platform/di/scene_installer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas.h"
#include "utils/serializable_dictionary.h"

#include <stdexcept>
#include <type_traits>

namespace Velmora::Game {

template <typename TScene, typename TMediator, typename... MediatorInterfaces>
class BaseSceneInstaller : public Platform::SceneInstaller {
public:
    template <typename Self>
    static void DescribeBase(Platform::Fields<Self>& f) {
        f.Field("_sceneCanvas", &BaseSceneInstaller::_sceneCanvas)
            .Field("_popupCanvas", &BaseSceneInstaller::_popupCanvas)
            .Field("_popupViewPrefabPaths", &BaseSceneInstaller::_popupViewPrefabPaths);
    }

    void InstallBindings(Platform::Container& container) override {
        container.Bind<Platform::Canvas>()
            .FromInstance(Required(_sceneCanvas, "_sceneCanvas"))
            .WithId("SceneCanvas")
            .template WhenInjectedInto<TScene>();
        container.Bind<Platform::Canvas>()
            .FromInstance(Required(_popupCanvas, "_popupCanvas"))
            .WithId("PopupCanvas")
            .template WhenInjectedInto<TScene>();
        container.Bind<Core::BaseScene::PopupPaths>()
            .FromInstance(&_popupViewPrefabPaths)
            .WithId("PopupViewPrefabPaths")
            .template WhenInjectedInto<TScene>();
        TScene* scene = GetComponent<TScene>();
        if (!scene)
            throw std::runtime_error("Scene installer on '" + GetGameObject().Name() + "' has no scene root component beside it");
        container.BindInterfacesAndSelfTo<TScene, Core::IScene, Core::BaseScene>().FromInstance(scene);
        // The scene a level is built under is the level loader's ILevelScene.
        if constexpr (std::is_base_of_v<ILevelScene, TScene>) container.Bind<ILevelScene>().FromInstance(scene);
        container.BindInterfacesAndSelfTo<TMediator, MediatorInterfaces...>().AsSingle().NonLazy();
    }

    Platform::Ref<Platform::Canvas> _sceneCanvas;
    Platform::Ref<Platform::Canvas> _popupCanvas;
    Core::BaseScene::PopupPaths _popupViewPrefabPaths;

protected:
    template <typename T>
    T* Required(const Platform::Ref<T>& ref, const char* field) const {
        if (!ref) throw std::runtime_error("Scene installer on '" + GetGameObject().Name() + "': field '" + field + "' is not set");
        return ref.Get();
    }
};

}  // namespace Velmora::Game
