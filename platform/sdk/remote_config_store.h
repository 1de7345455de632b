#pragma once
// The publisher SDK's remote values: read by key, each getter handed the value to use
// when the key is absent (or holds something that is not of the asked kind).
#include <cstdint>
#include <string>
#include <string_view>

namespace Velmora::Platform {

class IRemoteConfigStore {
public:
    virtual ~IRemoteConfigStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, const std::string& defaultValue) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual int64_t GetLong(std::string_view key, int64_t defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
};

}  // namespace Velmora::Platform
