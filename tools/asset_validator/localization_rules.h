#pragma once
// The language tables against what uses them: every key a template's localised label or
// the game's code asks for has a text in the default language's table.
#include "asset_validator/asset_validator.h"

namespace Velmora::Tools {

void AddLocalizationRules(AssetValidator& validator);

}  // namespace Velmora::Tools
