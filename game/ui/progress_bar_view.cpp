/*
 * Drives a level label and a fill bar. OnInit empties the bar, and each progress update then
 * replaces the running tween with one towards the new share, or sets the fill directly when there
 * is no tween system.
 */
#include "game/ui/progress_bar_view.h"

#include "platform/math/math.h"
#include "platform/tween/tween_system.h"

#include <string>

namespace Velmora::Game {

void ProgressBarView::Describe(Platform::Fields<ProgressBarView>& f) {
    f.Field("_enableSafeArea", &ProgressBarView::_enableSafeArea)
        .Field("_updateEveryFrame", &ProgressBarView::_updateEveryFrame)
        .Field("_levelIndexTMP", &ProgressBarView::_levelIndexTMP)
        .Field("_proceduralImage", &ProgressBarView::_proceduralImage);
}

void ProgressBarView::OnInit() {
    if (_proceduralImage) _proceduralImage->SetFillAmount(0);
}

void ProgressBarView::InitWithData(int32_t levelIndex) {
    if (_levelIndexTMP) _levelIndexTMP->SetText(std::to_string(levelIndex));
}

void ProgressBarView::UpdateProgressBar(float current, float total) {
    Platform::Image* image = _proceduralImage.Get();
    if (!image) return;
    // The zero check avoids a division by zero. With current 30 and total 120 the target is 0.25.
    const float fill = total != 0 ? Platform::Math::Lerp(0, 1, current / total) : 0.0f;
    if (!_tweens) {
        image->SetFillAmount(fill);
        return;
    }
    _tweens->Kill(this);  // a newer value replaces a fill still on its way
    // The tween callbacks hold this reference by value and test it on each call, since the image
    // may be gone before the tween ends.
    Platform::Ref<Platform::Image> target(image);
    _tweens->To([target] { return target ? target->FillAmount() : 0.0f; },
                [target](float v) {
                    if (target) target->SetFillAmount(v);
                },
                fill, FillDuration, this);
}

}  // namespace Velmora::Game
