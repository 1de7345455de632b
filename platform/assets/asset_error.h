#pragma once
// The error for bad designer data: every message names the asset path and, where it
// applies, the object, component and field that were wrong.
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

class AssetError : public std::runtime_error {
public:
    explicit AssetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Velmora::Platform
