#pragma once
// Marks the root of a challenge composition template: a challenge with its lenses, hint,
// prize and emoji holders, as designers lay it out for a level or an offer preview.
#include "core/improved_behaviour.h"

namespace Velmora::Game {

class ChallengeCompositionEntity final : public Core::ImprovedBehaviour {};

}  // namespace Velmora::Game
