#pragma once

namespace Velmora::Core {

// A screen of a scene: initialised once, shown and hidden any number of times, disposed once.
class IView {
public:
    virtual ~IView() = default;
    virtual void OnInit() = 0;
    virtual void OnShow() = 0;
    virtual void OnHide() = 0;
    virtual void OnDispose() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace Velmora::Core
