/*
 * Looks up what a scene root needs in the container, then starts and stops its popup controller
 * and views. Inject must run before Initialize, which dereferences the popup paths and scene
 * canvas stored there. Dispose goes over the views Initialize gathered.
 */
#include "core/base_scene.h"

#include "core/base_view.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"

#include <stdexcept>

namespace Velmora::Core {

void BaseScene::Inject(Platform::Container& container) {
    _container = &container;
    _sceneCanvas = &container.Resolve<Platform::Canvas>("SceneCanvas");
    _popupCanvas = &container.Resolve<Platform::Canvas>("PopupCanvas");
    _popupViewPrefabPaths = &container.Resolve<PopupPaths>("PopupViewPrefabPaths");
    _prefabs = &container.Resolve<Platform::PrefabInstantiator>();
    // May be null, unlike the entries above, so Dispose checks it.
    _tweens = container.TryResolve<Platform::TweenSystem>();
}

Platform::Canvas& BaseScene::Living(const Platform::Ref<Platform::Canvas>& canvas, const char* what) const {
    if (Platform::Canvas* c = canvas.Get()) return *c;
    throw std::logic_error("Scene root on '" + GetGameObject().Name() + "': its " + what +
                           (canvas.IsUnset() ? " was never injected" : " is destroyed"));
}

void BaseScene::Initialize() {
    _popupController = std::make_unique<PopupController>(*this, *_popupViewPrefabPaths);
    std::vector<BaseView*> views;
    SceneCanvas().GetGameObject().GetComponentsInChildren(views, false);
    // Held as Refs, so both loops skip a view that an earlier view's handler destroyed.
    _views.assign(views.begin(), views.end());
    for (auto& view : _views)
        if (view) view->OnInit();
}

void BaseScene::Dispose() {
    if (_popupController) _popupController->Dispose();
    for (auto& view : _views)
        if (view) view->OnDispose();
    if (_tweens) {
        // Tweens may target this component or its object; each is a separate target.
        _tweens->Kill(this);
        _tweens->Kill(&GetGameObject());
    }
}

}  // namespace Velmora::Core
