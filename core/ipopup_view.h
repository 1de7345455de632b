#pragma once
#include <functional>

namespace Velmora::Core {

// A popup's show and hide animations; onFinish may be empty.
class IPopupView {
public:
    virtual ~IPopupView() = default;
    virtual void OnShowPopupAnimation(std::function<void()> onFinish) = 0;
    virtual void OnHidePopupAnimation(std::function<void()> onFinish) = 0;
};

}  // namespace Velmora::Core
