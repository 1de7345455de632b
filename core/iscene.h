#pragma once
#include "platform/di/lifecycle.h"

namespace Velmora::Core {

class PopupController;

// A scene root: initialised and disposed by the scene's container.
class IScene : public Platform::IInitializable, public Platform::IDisposable {
public:
    virtual PopupController& GetPopupController() const = 0;
};

}  // namespace Velmora::Core
