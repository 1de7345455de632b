/*
 * Converts the interstitial pacing between model and JSON text; FromJson looks up the names that
 * ToJson writes, so a rename has to touch both.
 */
#include "game/config/interstitial_json_model.h"

#include "game/config/json_text.h"

namespace Velmora::Game {

const InterstitialJSONModel& InterstitialJSONModel::Default() {
    // Built on the first call and handed out by const reference afterwards, so callers share one
    // unchanging set: 30 seconds, from level 2.
    static const InterstitialJSONModel model = [] {
        InterstitialJSONModel m;
        m.SetInterval(30);
        m.SetStartShowingFromLevel(2);
        return m;
    }();
    return model;
}

std::string InterstitialJSONModel::ToJson() const {
    JsonText::Json json = JsonText::Json::object();
    json["Interval"] = _interval;
    json["StartShowingFromLevel"] = _startShowingFromLevel;
    return JsonText::Dump(json);
}

InterstitialJSONModel InterstitialJSONModel::FromJson(std::string_view text) {
    const JsonText::Json json = JsonText::ParseObject(text);
    InterstitialJSONModel m;
    JsonText::ReadMember(json, "Interval", m._interval);
    JsonText::ReadMember(json, "StartShowingFromLevel", m._startShowingFromLevel);
    return m;
}

}  // namespace Velmora::Game
