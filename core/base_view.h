#pragma once
// Base of a screen: shown and hidden by switching its canvas, optionally fitted to the
// device's safe area.
#include "core/iscene.h"
#include "core/iview.h"
#include "platform/di/container.h"
#include "platform/scene/component.h"

namespace Velmora::Platform {
class Canvas;
class Screen;
class TweenSystem;
}  // namespace Velmora::Platform
namespace Velmora::Utils {
class SafeArea;
}

namespace Velmora::Core {

class BaseView : public Platform::Component, public IView {
public:
    // Derived views that inject more call this first.
    void Inject(const Platform::Container& container);

    IScene& Scene() const { return *_scene; }
    Platform::Canvas* Canvas() const { return _canvas; }

    void OnInit() override {}
    void OnShow() override {}
    void OnHide() override {}
    void OnDispose() override;
    void Show() override;
    void Hide() override;

    bool _enableSafeArea = false;
    bool _updateEveryFrame = false;

protected:
    void Awake() override;
    void Update() override;

    Platform::TweenSystem* _tweens = nullptr;  // the application's; outlives every scene

private:
    IScene* _scene = nullptr;                  // the scene root; disposes us before it goes
    const Platform::Screen* _screen = nullptr;  // the front end's screen
    Platform::Canvas* _canvas = nullptr;        // on our own object
    Utils::SafeArea* _safeArea = nullptr;       // on our own object
};

}  // namespace Velmora::Core
