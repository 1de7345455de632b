#pragma once
// Raw remote values by key, straight from the publisher's store; each getter returns
// defaultValue when the key is absent.
#include <cstdint>
#include <string>

namespace Velmora::Game {

class IRemoteConfigManager {
public:
    virtual ~IRemoteConfigManager() = default;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual int64_t GetLong(const std::string& key, int64_t defaultValue) const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
};

}  // namespace Velmora::Game
