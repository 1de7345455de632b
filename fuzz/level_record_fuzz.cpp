// A level, world or challenge-offer record as anything at all (the first byte picks the
// kind): read, or refused with an asset error naming the record and the field; a level
// read names a track template that then loads or is refused the same way.
#include "fuzz/fuzz_folder.h"
#include "game/levels/challenge_offer.h"
#include "game/levels/level.h"
#include "game/levels/world.h"
#include "platform/assets/asset_database.h"

#include <stdexcept>

using namespace Velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::filesystem::path root = Fuzz::AssetCopy();
    const char* folders[] = {"Levels/Records", "Worlds/Records", "Offers/Records"};
    const char* folder = folders[data[0] % 3];
    Fuzz::WriteFile(root / folder / "Fuzz.json", data + 1, size - 1);
    Platform::AssetDatabase assets(root);
    const std::string path = std::string(folder) + "/Fuzz";
    try {
        switch (data[0] % 3) {
            case 0: {
                const Game::Level level = Game::Level::Load(assets, path);
                assets.LoadTemplate(level.LevelPrefab().Path());
                break;
            }
            case 1: Game::World::Load(assets, path); break;
            default: Game::ChallengeOffer::Load(assets, path); break;
        }
    } catch (const std::exception&) {
        // Refused with a message naming the record.
    }
    return 0;
}
