#pragma once
// The screen before the first touch of a level; the level start hides it.
#include "core/base_view.h"
#include "platform/assets/fields.h"

namespace Velmora::Game {

class HomeView final : public Core::BaseView {
public:
    static void Describe(Platform::Fields<HomeView>& f);
};

}  // namespace Velmora::Game
