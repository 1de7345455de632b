/*
 * Shows and hides a screen through its canvas and can fit it to the safe area. Inject must run
 * before Awake, which passes the injected screen to the fitter. Without a canvas, OnShow and
 * OnHide are still called.
 */
#include "core/base_view.h"

#include "platform/camera/screen.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "utils/safe_area.h"

namespace Velmora::Core {

void BaseView::Inject(const Platform::Container& container) {
    _scene = &container.Resolve<IScene>();
    _tweens = container.TryResolve<Platform::TweenSystem>();
    _screen = container.TryResolve<Platform::Screen>();
}

void BaseView::Awake() {
    _canvas = GetComponent<Platform::Canvas>();
    // Read only here, so setting the flag after Awake adds no fitter.
    if (_enableSafeArea) {
        _safeArea = &GetGameObject().AddComponent<Utils::SafeArea>();
        _safeArea->SetScreen(_screen);
    }
}

void BaseView::Update() {
    // The fitter refreshes while the flag is clear (the flag's name reads the other way).
    if (!_updateEveryFrame && _safeArea) _safeArea->Refresh();
}

void BaseView::OnDispose() {
    if (_tweens) _tweens->Kill(this);
}

void BaseView::Show() {
    if (_canvas) _canvas->SetEnabled(true);
    OnShow();
}

void BaseView::Hide() {
    // Runs while the canvas is still enabled, mirroring Show.
    OnHide();
    if (_canvas) _canvas->SetEnabled(false);
}

}  // namespace Velmora::Core
