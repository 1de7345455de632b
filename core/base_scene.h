#pragma once
// Root component of a scene: at scene start it creates the popup controller and
// initialises every view that is active under the scene canvas; at scene end it
// disposes them.
#include "core/iscene.h"
#include "core/popup_controller.h"
#include "platform/di/container.h"
#include "platform/scene/component.h"
#include "utils/serializable_dictionary.h"

#include <memory>
#include <vector>

namespace Velmora::Platform {
class Canvas;
class PrefabInstantiator;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Core {

class BaseView;

class BaseScene : public Platform::Component, public IScene {
public:
    using PopupPaths = Utils::SerializableDictionary<std::string, std::string>;

    // Derived scenes that inject more call this first.
    void Inject(Platform::Container& container);

    Platform::Container& Container() const { return *_container; }
    // A canvas destroyed while the scene root still runs is an error naming the scene.
    Platform::Canvas& SceneCanvas() const { return Living(_sceneCanvas, "scene canvas"); }
    Platform::Canvas& PopupCanvas() const { return Living(_popupCanvas, "popup canvas"); }
    PopupController& GetPopupController() const override { return *_popupController; }
    Platform::PrefabInstantiator& Prefabs() const { return *_prefabs; }
    Platform::TweenSystem* Tweens() const { return _tweens; }

    void Initialize() override;
    void Dispose() override;

private:
    Platform::Canvas& Living(const Platform::Ref<Platform::Canvas>& canvas, const char* what) const;

    // Owned by the scene's container, which outlives this root's use of them.
    Platform::Container* _container = nullptr;
    // Objects of the scene beside this root: a handler may destroy them first.
    Platform::Ref<Platform::Canvas> _sceneCanvas;
    Platform::Ref<Platform::Canvas> _popupCanvas;
    const PopupPaths* _popupViewPrefabPaths = nullptr;
    Platform::PrefabInstantiator* _prefabs = nullptr;
    Platform::TweenSystem* _tweens = nullptr;
    std::unique_ptr<PopupController> _popupController;
    std::vector<Platform::Ref<BaseView>> _views;
};

}  // namespace Velmora::Core
