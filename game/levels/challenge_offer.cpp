/*
 * Builds a ChallengeOffer from its JSON record through AssetRecordReader, asking for every field
 * before Finish looks for unknown ones.
 */
#include "game/levels/challenge_offer.h"

#include "game/levels/asset_record_reader.h"

namespace Velmora::Game {

ChallengeOffer ChallengeOffer::Load(Platform::AssetDatabase& assets, std::string_view path) {
    AssetRecordReader reader(assets, path, "ChallengeOffer");
    ChallengeOffer offer;
    reader.Required("_name", offer._name);
    reader.Required("_compositionPrefabPath", offer._compositionPrefabPath);
    reader.Required("_iconPath", offer._iconPath);
    reader.Optional("_levelIds", offer._levelIds);
    reader.Finish();
    // Required rejects an empty value only for an AssetRef, and this path is a plain string.
    if (offer._compositionPrefabPath.empty())
        reader.Fail("_compositionPrefabPath", "is empty; the offer has nothing to preview");
    return offer;
}

}  // namespace Velmora::Game
