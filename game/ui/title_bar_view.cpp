/*
 * Puts the localised level label into the title and drives the text and its backing image with one
 * opacity. UpdateTitle shows both at full strength, and StepAside fades them to zero from whatever
 * opacity the text has at that moment. Both cancel this view's running tweens first, so an old
 * fade can't go on dimming a new title. Inject has to run before UpdateTitle, which uses the
 * localization without a check.
 */
#include "game/ui/title_bar_view.h"

#include "game/ui/localization.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/image.h"

#include <string>

namespace Velmora::Game {

void TitleBarView::Describe(Platform::Fields<TitleBarView>& f) {
    f.Field("_enableSafeArea", &TitleBarView::_enableSafeArea)
        .Field("_updateEveryFrame", &TitleBarView::_updateEveryFrame)
        .Field("_titleTMP", &TitleBarView::_titleTMP);
}

void TitleBarView::Inject(const Platform::Container& container) {
    BaseView::Inject(container);
    _localization = &container.Resolve<Localization>();
}

void TitleBarView::UpdateTitle(int32_t levelIndex) {
    if (!_titleTMP) return;
    if (_tweens) _tweens->Kill(this);
    _titleTMP->SetText(_localization->Translate(LevelLabelKey) + " " + std::to_string(levelIndex));
    // -1 means not read yet. The designed opacity is read once, because a fade later overwrites
    // the image's own alpha: a backing designed at 0.4 is drawn at 0.2 when the title is at 0.5.
    if (_backingAlpha < 0) {
        const auto* backing = _titleTMP->GetGameObject().GetComponent<Platform::Image>();
        _backingAlpha = backing ? backing->Alpha() : 0.0f;
    }
    ShowTitleAt(_titleTMP, _backingAlpha, 1);
}

void TitleBarView::ShowTitleAt(const Platform::Ref<Platform::TextLabel>& title, float backingAlpha, float alpha) {
    if (!title) return;
    title->SetAlpha(alpha);
    if (auto* backing = title->GetGameObject().GetComponent<Platform::Image>(); backing && backingAlpha >= 0)
        backing->SetAlpha(alpha * backingAlpha);
}

void TitleBarView::StepAside() {
    Platform::TextLabel* title = _titleTMP.Get();
    if (!title) return;
    if (!_tweens) {
        ShowTitleAt(_titleTMP, _backingAlpha, 0);
        return;
    }
    _tweens->Kill(this);
    // The callback holds its own reference and number instead of `this`, and ShowTitleAt checks
    // the reference again at every step.
    const Platform::Ref<Platform::TextLabel> label = _titleTMP;
    const float backingAlpha = _backingAlpha;
    _tweens->Float(title->Alpha(), 0, StepAsideDuration,
                   [label, backingAlpha](float a) { ShowTitleAt(label, backingAlpha, a); }, this);
}

}  // namespace Velmora::Game
