#pragma once
// The level title above play: the localised word for "level" and the level number, on
// the backing an image on the label's own object draws. It steps aside at the finish,
// backing and all, where the slot machine's win and the emoji rise into its place.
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
    // The words at `alpha`, their backing at as much of its designed strength.
    static void ShowTitleAt(const Platform::Ref<Platform::TextLabel>& title, float backingAlpha, float alpha);

    const Localization* _localization = nullptr;  // application-wide; outlives the scene
    float _backingAlpha = -1;                     // read from the template at the first title
};

}  // namespace Velmora::Game
