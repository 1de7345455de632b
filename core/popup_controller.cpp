/*
 * Builds popups from templates, keeps the finished ones in a queue and moves them one at a time
 * onto the screen, fading a dark background image to match. A request runs Create, then the
 * caller's setup, then Enqueue, and NotifyPopupList promotes the front of the queue once no popup
 * is active. Hiding the active popup plays its animation first, and the end of that animation
 * destroys it and promotes the next. The popups are held through Refs, so one destroyed elsewhere
 * reads as null and is passed over.
 */
#include "core/popup_controller.h"

#include "core/base_popup_view.h"
#include "core/base_scene.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace Velmora::Core {

PopupController::PopupController(BaseScene& scene,
                                 const Utils::SerializableDictionary<std::string, std::string>& popupViewPrefabPaths)
    : _scene(scene),
      _popupViewPrefabPaths(popupViewPrefabPaths),
      _backgroundImage(scene.PopupCanvas().GetComponent<Platform::Image>()),
      _tweens(scene.Tweens()) {}

void PopupController::ShowPopupView(const std::string& name, std::function<void(BasePopupView&)> afterInit) {
    BasePopupView& view = Create(name, [](BasePopupView&) { return true; });
    if (afterInit) afterInit(view);
    Enqueue(view);
}

BasePopupView& PopupController::Create(const std::string& name, bool (*isRequestedType)(BasePopupView&)) {
    const std::string path = _popupViewPrefabPaths.GetValue(name);
    if (path.empty()) throw std::runtime_error("No popup template is named '" + name + "' in the popup path table");
    // Tested before the popup exists: with one already active the background is up, and restarting
    // the fade would make it blink.
    if (!_activePopupView) FadeIn();
    Platform::GameObject& go = _scene.Prefabs().Instantiate(path, _scene.PopupCanvas().GetTransform());
    go.SetActive(false);
    auto* view = go.GetComponent<BasePopupView>();
    if (!view || !isRequestedType(*view)) {
        Platform::Object::DestroyImmediate(&go);
        // Undoes the fade started above, unless a popup is active or waiting and still needs the
        // background.
        if (!_activePopupView && _popupQueue.empty()) FadeOut();
        throw std::runtime_error("Popup template '" + path + "' for '" + name + "' has no popup view of the requested type");
    }
    view->OnInit();
    return *view;
}

void PopupController::Enqueue(BasePopupView& view) {
    _popupQueue.emplace_back(&view);
    NotifyPopupList();
}

void PopupController::NotifyPopupList() {
    // Popups destroyed from outside while waiting are dropped, never shown.
    while (!_popupQueue.empty() && !_popupQueue.front()) _popupQueue.pop_front();
    if (_activePopupView || _popupQueue.empty()) return;
    BasePopupView& next = *_popupQueue.front().Get();
    _popupQueue.pop_front();
    // Set before OnShow, so a popup requested from inside OnShow only joins the queue instead of
    // appearing on top of this one.
    _activePopupView = &next;
    next.GetGameObject().SetActive(true);
    next.OnShow();
    next.OnShowPopupAnimation([] {});
    PopupShown.Invoke();
}

void PopupController::HidePopupView(BasePopupView& popupView) {
    if (_activePopupView.Get() == &popupView) {
        // Cleared before the animation starts, so a popup enqueued while this one animates out is
        // shown at once.
        _activePopupView = nullptr;
        Platform::Ref<BasePopupView> hiding(&popupView);
        popupView.OnHidePopupAnimation([this, hiding] {
            // The view may have been destroyed during the animation; the queue still has to move
            // on.
            if (BasePopupView* view = hiding.Get()) HideAndDestroy(*view);
            NotifyPopupList();
            // Checked after the queue has moved on: if another popup took over, the background
            // stays up.
            if (!_activePopupView) FadeOut();
        });
        return;
    }
    // A popup still waiting: it goes at once and must never come on screen later.
    std::erase_if(_popupQueue, [&](const Platform::Ref<BasePopupView>& p) { return p.Get() == &popupView; });
    HideAndDestroy(popupView);
    if (!_activePopupView) FadeOut();
}

void PopupController::HideAndDestroy(BasePopupView& view) {
    view.GetGameObject().SetActive(false);
    view.OnHide();
    view.OnDispose();
    Platform::Object::Destroy(&view.GetGameObject());
}

// Tears down without animations, OnHide or a fade, unlike HidePopupView.
void PopupController::Dispose() {
    if (BasePopupView* active = _activePopupView.Get()) {
        active->OnDispose();
        Platform::Object::Destroy(&active->GetGameObject());
    }
    _activePopupView = nullptr;
    while (!_popupQueue.empty()) {
        if (BasePopupView* waiting = _popupQueue.front().Get()) {
            waiting->OnDispose();
            Platform::Object::Destroy(&waiting->GetGameObject());
        }
        _popupQueue.pop_front();
    }
}

void PopupController::FadeIn() {
    Platform::Image* image = _backgroundImage.Get();
    if (!image) return;
    // Stops a fade still running on this image, so two tweens never write its alpha at once.
    if (_tweens) _tweens->Kill(image);
    image->SetEnabled(true);
    image->SetColor(Platform::Color::Black().WithAlpha(0));
    if (!_tweens) {
        image->SetAlpha(BackgroundAlpha);
        return;
    }
    _tweens->To([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, BackgroundAlpha, FadeDuration,
                image);
}

void PopupController::FadeOut() {
    Platform::Image* image = _backgroundImage.Get();
    if (!image) return;
    if (_tweens) _tweens->Kill(image);
    image->SetColor(Platform::Color::Black().WithAlpha(BackgroundAlpha));
    if (!_tweens) {
        image->SetAlpha(0);
        image->SetEnabled(false);
        return;
    }
    // The image is disabled only when the fade ends, otherwise it would vanish at once.
    _tweens->To([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, 0.0f, FadeDuration, image)
        .OnComplete([image] { image->SetEnabled(false); });
}

}  // namespace Velmora::Core
