#include "game/ui/home_view.h"

namespace Velmora::Game {

void HomeView::Describe(Platform::Fields<HomeView>& f) {
    f.Field("_enableSafeArea", &HomeView::_enableSafeArea).Field("_updateEveryFrame", &HomeView::_updateEveryFrame);
}

}  // namespace Velmora::Game
