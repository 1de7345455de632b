/*
 * Routes a popup's hiding through the scene's popup controller and refuses direct showing. The
 * default animations are instant: they call onFinish, if given, before returning.
 */
#include "core/base_popup_view.h"

#include "core/popup_controller.h"

#include <stdexcept>

namespace Velmora::Core {

void BasePopupView::Show() { throw std::logic_error("You cannot call Show() method of PopupView directly."); }

void BasePopupView::Hide() { Scene().GetPopupController().HidePopupView(*this); }

void BasePopupView::OnShowPopupAnimation(std::function<void()> onFinish) {
    if (onFinish) onFinish();
}

void BasePopupView::OnHidePopupAnimation(std::function<void()> onFinish) {
    if (onFinish) onFinish();
}

}  // namespace Velmora::Core
