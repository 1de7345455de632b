#pragma once
// A designer field that names another asset ("Runner/TokenGroup"). The path is checked
// to exist when the template holding it is instantiated.
#include <string>
#include <utility>

namespace Velmora::Platform {

class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    bool Empty() const { return _path.empty(); }
    bool operator==(const AssetRef&) const = default;

private:
    std::string _path;
};

}  // namespace Velmora::Platform
