/*
 * Turns the player's record into JSON text and back, driven by one table that pairs each stored
 * name with a write and a read function. ToJson walks the table to build the object; FromJson
 * walks it again over a default record and collects problems instead of failing. Reading does not
 * apply the game's limits, so ClampToInvariants has to run on the result before the values are
 * used. A new field needs a row in the table, or it is neither stored nor loaded.
 */
#include "game/profile/preferences_data.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/config/json_text.h"

namespace Velmora::Game {

namespace {

using Json = JsonText::Json;

// One member of the stored object: its name and how to move it between record and JSON.
struct Member {
    const char* name;
    Json (*write)(const PreferencesData&);
    bool (*read)(const Json&, PreferencesData&, std::string&);
};

// NAME gives both the stored member name and the accessor pair, so renaming an accessor also
// renames the stored member, and existing profiles would then load its default. The value is read
// into a local first, so a refused one does not reach the setter.
#define VELMORA_SCALAR_MEMBER(NAME, TYPE, READER)                                            \
    Member {                                                                                 \
        #NAME, [](const PreferencesData& d) { return Json(d.NAME()); },                     \
            [](const Json& j, PreferencesData& d, std::string& why) {                        \
                TYPE value{};                                                                \
                if (!JsonText::READER(j, value, why)) return false;                          \
                d.Set##NAME(std::move(value));                                               \
                return true;                                                                 \
            }                                                                                \
    }

// Lists have no setter: the reader fills the record's own vector through the non-const accessor.
#define VELMORA_LIST_MEMBER(NAME)                                                            \
    Member {                                                                                 \
        #NAME, [](const PreferencesData& d) { return Json(d.NAME()); },                     \
            [](const Json& j, PreferencesData& d, std::string& why) {                        \
                return JsonText::ToInt32List(j, d.NAME(), why);                              \
            }                                                                                \
    }

// ToJson adds members in row order, so moving a row changes the stored layout; FromJson looks them
// up by name and does not depend on it.
const Member Members[] = {
    VELMORA_SCALAR_MEMBER(Music, bool, ToBool),
    VELMORA_SCALAR_MEMBER(Sound, bool, ToBool),
    VELMORA_SCALAR_MEMBER(Vibration, bool, ToBool),
    VELMORA_SCALAR_MEMBER(LevelIndex, int32_t, ToInt32),
    VELMORA_SCALAR_MEMBER(Coins, int64_t, ToInt64),
    VELMORA_SCALAR_MEMBER(Luck, int32_t, ToInt32),
    VELMORA_SCALAR_MEMBER(Token, int32_t, ToInt32),
    VELMORA_SCALAR_MEMBER(Income, int32_t, ToInt32),
    VELMORA_SCALAR_MEMBER(LastAdTime, int64_t, ToInt64),
    VELMORA_SCALAR_MEMBER(LatestUpgradeItem, std::string, ToString),
    VELMORA_SCALAR_MEMBER(ReviewPopupTime, int64_t, ToInt64),
    VELMORA_SCALAR_MEMBER(ReviewPopupRepetition, int32_t, ToInt32),
    VELMORA_LIST_MEMBER(UnlockedChallengeOffers),
    VELMORA_LIST_MEMBER(SkippedChallengeOffers),
    Member{"ChallengeOfferProgressionRatio",
           [](const PreferencesData& d) { return JsonText::Float(d.ChallengeOfferProgressionRatio()); },
           [](const Json& j, PreferencesData& d, std::string& why) {
               float value = 0.0f;
               if (!JsonText::ToFloat(j, value, why)) return false;
               // A ratio such as 1.5 is accepted here and brought down to 1 later by
               // ClampToInvariants.
               d.SetChallengeOfferProgressionRatio(value);
               return true;
           }},
    VELMORA_LIST_MEMBER(WaitingLevelList),
    VELMORA_LIST_MEMBER(AddedLevelList),
};

#undef VELMORA_SCALAR_MEMBER
#undef VELMORA_LIST_MEMBER

}  // namespace

std::string PreferencesData::ToJson() const {
    Json json = Json::object();
    for (const Member& m : Members) json[m.name] = m.write(*this);
    return JsonText::Dump(json);
}

PreferencesData::ReadResult PreferencesData::FromJson(std::string_view text) {
    ReadResult result;
    std::string why;
    const std::optional<Json> json = JsonText::Parse(text, why);
    if (!json) {
        result.readable = false;
        result.unreadableReason = "it is not valid JSON (" + why + ")";
        return result;
    }
    if (!json->is_object()) {
        result.readable = false;
        result.unreadableReason = "it is " + JsonText::KindOf(*json) + ", not a JSON object";
        return result;
    }
    for (const Member& m : Members) {
        const auto found = json->find(m.name);
        // An absent member keeps its default and is not reported as a problem, so a profile that
        // merely lacks it does not count as damaged.
        if (found == json->end()) continue;
        if (!m.read(*found, result.data, why)) result.problems.push_back(std::string(m.name) + " is " + why);
    }
    return result;
}

namespace {

template <typename T>
void AtLeast(const char* name, T value, T minimum, void (PreferencesData::*set)(T), PreferencesData& data,
             std::vector<std::string>& repaired) {
    // A value equal to the minimum passes untouched and adds no line; Coins at -40 is set to 0 and
    // reported as "Coins -40 -> 0".
    if (value >= minimum) return;
    (data.*set)(minimum);
    repaired.push_back(std::string(name) + " " + std::to_string(value) + " -> " + std::to_string(minimum));
}

}  // namespace

std::vector<std::string> PreferencesData::ClampToInvariants() {
    std::vector<std::string> repaired;
    AtLeast<int32_t>("LevelIndex", _levelIndex, 1, &PreferencesData::SetLevelIndex, *this, repaired);
    // The explicit int64_t is needed: the literal 0 is an int, so deducing T from both it and
    // _coins would conflict.
    AtLeast<int64_t>("Coins", _coins, 0, &PreferencesData::SetCoins, *this, repaired);
    AtLeast<int32_t>("Luck", _luck, 1, &PreferencesData::SetLuck, *this, repaired);
    AtLeast<int32_t>("Token", _token, 1, &PreferencesData::SetToken, *this, repaired);
    AtLeast<int32_t>("Income", _income, 1, &PreferencesData::SetIncome, *this, repaired);
    const float ratio = _challengeOfferProgressionRatio;
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // enters the branch.
    if (!(ratio >= 0.0f && ratio <= 1.0f)) {
        // std::clamp would hand a NaN back, so NaN is turned into 0 separately; 1.5 becomes 1 and
        // -0.2 becomes 0.
        _challengeOfferProgressionRatio = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
        std::ostringstream line;
        line << "ChallengeOfferProgressionRatio " << ratio << " -> " << _challengeOfferProgressionRatio;
        repaired.push_back(line.str());
    }
    return repaired;
}

}  // namespace Velmora::Game
