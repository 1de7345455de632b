/*
 * Writes the SDK's start and each tracked event as JSON lines through _log, whose construction
 * also creates the data directory. Start must succeed once before TrackEvent is accepted; a wrong
 * order or a bad argument throws before anything is logged.
 */
#include "platform/sdk/stand_in_attribution_sdk.h"

#include <stdexcept>
#include <string>

namespace Velmora::Platform {

StandInAttributionSdk::StandInAttributionSdk(const Clock& clock, const std::filesystem::path& dataDir)
    : _clock(clock), _log(dataDir / LogFileName) {}

void StandInAttributionSdk::Start(const AttributionSdkConfig& config) {
    if (_started) throw std::logic_error("Attribution SDK stand-in: started twice");
    if (config.appToken.empty()) throw std::invalid_argument("Attribution SDK stand-in: empty app token");
    // Reached only with a non-empty token, so a start refused for its token leaves the SDK
    // unstarted and Start can be called again.
    _started = true;
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()},
                 {"event", "sdk_started"},
                 {"appToken", config.appToken},
                 {"environment", config.environment == AttributionSdkEnvironment::Production ? "production" : "sandbox"}});
}

void StandInAttributionSdk::TrackEvent(const AttributionSdkEvent& event) {
    if (!_started)
        throw std::logic_error("Attribution SDK stand-in: event '" + event.EventToken + "' tracked before the SDK started");
    if (!IsWellFormedToken(event.EventToken))
        throw std::invalid_argument("Attribution SDK stand-in: event token '" + event.EventToken +
                                    "' is not 6 lower-case letters and digits");
    _log.Append({{"time", _clock.UnscaledTimeAsDouble()}, {"event", "track_event"}, {"token", event.EventToken}});
}

}  // namespace Velmora::Platform
