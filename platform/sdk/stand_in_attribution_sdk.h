#pragma once
// The attribution SDK that ships with the game: its start and every tracked event, with
// its token, go to <dataDir>/attribution.jsonl, stamped with the clock's real time.
#include "platform/app/clock.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/json_lines_log.h"

#include <filesystem>

namespace Velmora::Platform {

class StandInAttributionSdk final : public IAttributionSdk {
public:
    static constexpr const char* LogFileName = "attribution.jsonl";

    StandInAttributionSdk(const Clock& clock, const std::filesystem::path& dataDir);

    void Start(const AttributionSdkConfig& config) override;
    bool IsStarted() const override { return _started; }
    void TrackEvent(const AttributionSdkEvent& event) override;

    const std::filesystem::path& LogFile() const { return _log.File(); }

private:
    const Clock& _clock;
    JsonLinesLog _log;
    bool _started = false;
};

}  // namespace Velmora::Platform
