#pragma once
// The level title above play: the localised word for "level" and the level number. It
// steps aside at the finish, where the slot machine's win and the emoji rise into its place.
#include "core/base_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace Velmora::Game {

class Localization;

class TitleBarView final : public Core::BaseView {
public:
    static constexpr const char* LevelLabelKey = "label_level";
    static constexpr float StepAsideDuration = 0.3f;

    static void Describe(Platform::Fields<TitleBarView>& f);
    void Inject(const Platform::Container& container);

    // Shows the title of a newly loaded level at full strength.
    void UpdateTitle(int32_t levelIndex);
    // Fades the title out (at once without a tween system).
    void StepAside();

    Platform::Ref<Platform::TextLabel> _titleTMP;

private:
    const Localization* _localization = nullptr;  // application-wide; outlives the scene
};

}  // namespace Velmora::Game
