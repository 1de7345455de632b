#pragma once
// The scene's popups: created on request (their data set at once), shown one at a time
// in request order over a dimmed background that fades in when the first comes and out
// when the last goes.
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "utils/serializable_dictionary.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {
class Image;
class TweenSystem;
}  // namespace Velmora::Platform

namespace Velmora::Core {

class BasePopupView;
class BaseScene;

class PopupController {
public:
    static constexpr float BackgroundAlpha = 0.25f;
    static constexpr float FadeDuration = 0.25f;

    PopupController(BaseScene& scene, const Utils::SerializableDictionary<std::string, std::string>& popupViewPrefabPaths);

    template <typename T>
    T& ShowPopupView(const std::string& name, std::function<void(T&)> afterInit = {}) {
        BasePopupView& view = Create(name, [](BasePopupView& v) { return dynamic_cast<T*>(&v) != nullptr; });
        T& typed = dynamic_cast<T&>(view);
        if (afterInit) afterInit(typed);
        Enqueue(view);
        return typed;
    }
    void ShowPopupView(const std::string& name, std::function<void(BasePopupView&)> afterInit = {});
    void HidePopupView(BasePopupView& popupView);
    bool HasPopupViewInQueue() const { return !_popupQueue.empty(); }
    BasePopupView* ActivePopupView() const { return _activePopupView.Get(); }
    void Dispose();

    // Raised when a popup comes on screen (after its OnShow).
    Platform::Event<> PopupShown;

private:
    // Steps 1 to 4 of a request: fade in if nothing is up, build, deactivate, OnInit.
    BasePopupView& Create(const std::string& name, bool (*isRequestedType)(BasePopupView&));
    void Enqueue(BasePopupView& view);
    void NotifyPopupList();
    void HideAndDestroy(BasePopupView& view);
    void FadeIn();
    void FadeOut();

    BaseScene& _scene;  // owns this controller
    const Utils::SerializableDictionary<std::string, std::string>& _popupViewPrefabPaths;  // the scene's, as injected
    Platform::Ref<Platform::Image> _backgroundImage;
    Platform::TweenSystem* _tweens;
    std::deque<Platform::Ref<BasePopupView>> _popupQueue;
    Platform::Ref<BasePopupView> _activePopupView;
};

}  // namespace Velmora::Core
