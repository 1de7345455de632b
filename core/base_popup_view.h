#pragma once
// Base of a popup: shown only by the scene's popup controller, one at a time.
#include "core/base_view.h"
#include "core/ipopup_view.h"

namespace Velmora::Core {

class BasePopupView : public BaseView, public IPopupView {
public:
    // Always fails: popups come on screen through the popup controller's queue.
    void Show() override;
    void Hide() override;
    void OnShowPopupAnimation(std::function<void()> onFinish) override;
    void OnHidePopupAnimation(std::function<void()> onFinish) override;
};

}  // namespace Velmora::Core
