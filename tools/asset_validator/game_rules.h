#pragma once
// The game's registrations and rules for the validator: every component the game's
// templates may use, and what the game relies on in its designer data.
#include "asset_validator/asset_validator.h"

namespace Velmora::Tools {

void AddGameRules(AssetValidator& validator, Platform::ComponentRegistry& registry);

}  // namespace Velmora::Tools
