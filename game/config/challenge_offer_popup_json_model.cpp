/*
 * Turns the challenge-offer pacing into JSON text and back, and holds one shared set of defaults.
 * ToJson and FromJson must agree on the member names, because RemoteConfigManager sends the
 * defaults through both when the store has no text for the key.
 */
#include "game/config/challenge_offer_popup_json_model.h"

#include "game/config/json_text.h"

namespace Velmora::Game {

const ChallengeOfferPopupJSONModel& ChallengeOfferPopupJSONModel::Default() {
    static const ChallengeOfferPopupJSONModel model = [] {
        ChallengeOfferPopupJSONModel m;
        m.SetProgressionPercentage(1.0f);
        m.SetOrder({1, 2, 3, 4, 5});
        m.SetButtonInterval(2.0f);
        return m;
    }();
    return model;
}

std::string ChallengeOfferPopupJSONModel::ToJson() const {
    JsonText::Json json = JsonText::Json::object();
    json["ProgressionPercentage"] = JsonText::Float(_progressionPercentage);
    json["Order"] = _order;
    json["ButtonInterval"] = JsonText::Float(_buttonInterval);
    return JsonText::Dump(json);
}

ChallengeOfferPopupJSONModel ChallengeOfferPopupJSONModel::FromJson(std::string_view text) {
    const JsonText::Json json = JsonText::ParseObject(text);
    // Starts from zeros, not from Default(): a text holding only "Order" yields a button interval
    // of 0, not 2.
    ChallengeOfferPopupJSONModel m;
    JsonText::ReadMember(json, "ProgressionPercentage", m._progressionPercentage);
    JsonText::ReadMember(json, "Order", m._order);
    JsonText::ReadMember(json, "ButtonInterval", m._buttonInterval);
    return m;
}

}  // namespace Velmora::Game
