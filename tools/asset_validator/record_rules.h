#pragma once
// The validator's rules on the designer records and the paths they name, so that nothing
// the game looks up by path or id at run time is missing:
//   - the game scene's level and world tables: every path is a level (world) record;
//   - world records: the world template carries a WorldEntity on its root (the records'
//     own paths, like the project record's, are checked as they are read);
//   - challenge offer records: the composition template exists and holds a challenge, the
//     icon's picture exists, at least one level id, each in the game scene's level table;
//   - the built-in remote orders (levels, worlds, offers) and those of any remote values
//     file in `Settings/`: every id has its entry in the table it is looked up in.
#include "asset_validator/asset_validator.h"

namespace Velmora::Tools {

void AddRecordRules(AssetValidator& validator);

}  // namespace Velmora::Tools
