#include "game/ui/title_bar_view.h"

#include "game/ui/localization.h"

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
    if (_titleTMP) _titleTMP->SetText(_localization->Translate(LevelLabelKey) + " " + std::to_string(levelIndex));
}

}  // namespace Velmora::Game
