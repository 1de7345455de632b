#pragma once
// Which level ids are played first (Normal, in order) and which ones repeat after them
// (Recurring).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class LevelOrderJSONModel {
public:
    // The key read from the remote values carries a version suffix (see RemoteConfigManager).
    static constexpr const char* ConfigKey = "LevelOrder";
    static const LevelOrderJSONModel& Default();

    const std::vector<int32_t>& Normal() const { return _normal; }
    void SetNormal(std::vector<int32_t> value) { _normal = std::move(value); }
    const std::vector<int32_t>& Recurring() const { return _recurring; }
    void SetRecurring(std::vector<int32_t> value) { _recurring = std::move(value); }

    std::string ToJson() const;
    // Absent lists are empty. Throws std::invalid_argument as InterstitialJSONModel does.
    static LevelOrderJSONModel FromJson(std::string_view text);

private:
    std::vector<int32_t> _normal;
    std::vector<int32_t> _recurring;
};

}  // namespace Velmora::Game
