/*
 * Writes a translated label with the level number into one text label and fades it out on request.
 * Both operations first kill the tweens that target this view, so a fade still running cannot
 * lower the alpha that UpdateTitle sets to 1.
 */
#include "game/ui/title_bar_view.h"

#include "game/ui/localization.h"
#include "platform/tween/tween_system.h"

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
    // The number is shown as passed in, without an offset: index 7 reads as the translated word, a
    // space and 7.
    _titleTMP->SetText(_localization->Translate(LevelLabelKey) + " " + std::to_string(levelIndex));
    _titleTMP->SetAlpha(1);
}

void TitleBarView::StepAside() {
    Platform::TextLabel* title = _titleTMP.Get();
    if (!title) return;
    if (!_tweens) {
        title->SetAlpha(0);
        return;
    }
    _tweens->Kill(this);
    // The callback holds its own reference and tests it at each step, as the label may go away
    // during the fade.
    const Platform::Ref<Platform::TextLabel> label = _titleTMP;
    _tweens->Float(title->Alpha(), 0, StepAsideDuration,
                   [label](float a) {
                       if (label) label->SetAlpha(a);
                   },
                   this);
}

}  // namespace Velmora::Game
