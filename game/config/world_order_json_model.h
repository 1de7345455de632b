#pragma once
// How many levels share one world, and the world ids that take turns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class WorldOrderJSONModel {
public:
    // The key read from the remote values carries a version suffix (see RemoteConfigManager).
    static constexpr const char* ConfigKey = "WorldOrder";
    static const WorldOrderJSONModel& Default();

    int32_t LevelsPerWorld() const { return _levelsPerWorld; }
    void SetLevelsPerWorld(int32_t value) { _levelsPerWorld = value; }
    const std::vector<int32_t>& Recurring() const { return _recurring; }
    void SetRecurring(std::vector<int32_t> value) { _recurring = std::move(value); }

    std::string ToJson() const;
    // Absent members are 0 and empty. Throws std::invalid_argument as InterstitialJSONModel does.
    static WorldOrderJSONModel FromJson(std::string_view text);

private:
    int32_t _levelsPerWorld = 0;
    std::vector<int32_t> _recurring;
};

}  // namespace Velmora::Game
