#pragma once
// A log provider: diagnostic lines and exceptions go to every ready one, through
// ILogManagerExtension. There are no log levels.
#include "core/iserviceable_manager.h"

#include <exception>
#include <string_view>

namespace Velmora::Game {

class ILogManager : public virtual Core::IServiceableManager {
public:
    virtual void Log(std::string_view message) = 0;
    virtual void Log(const std::exception& exception) = 0;
};

}  // namespace Velmora::Game
