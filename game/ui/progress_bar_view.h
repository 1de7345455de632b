#pragma once
// A level progress bar: the level number and a bar that eases towards the share of the
// track done.
#include "core/base_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

#include <cstdint>

namespace Velmora::Game {

class ProgressBarView final : public Core::BaseView {
public:
    static constexpr float FillDuration = 0.25f;

    static void Describe(Platform::Fields<ProgressBarView>& f);

    void OnInit() override;
    void InitWithData(int32_t levelIndex);
    // Eases the fill to current / total (clamped to 0..1); a zero total reads as empty.
    void UpdateProgressBar(float current, float total);

    Platform::Ref<Platform::TextLabel> _levelIndexTMP;
    Platform::Ref<Platform::Image> _proceduralImage;
};

}  // namespace Velmora::Game
