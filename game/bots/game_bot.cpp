/*
 * Turns a bot's name into a newly made bot that the caller owns; the match is exact and
 * case-sensitive.
 */
#include "game/bots/game_bot.h"

#include "game/bots/greedy_bot.h"
#include "game/bots/idle_bot.h"

namespace Velmora::Game {

std::unique_ptr<GameBot> GameBot::Create(const std::string& name, uint64_t seed) {
    if (name == "greedy") return std::make_unique<GreedyBot>(seed);
    if (name == "idle") return std::make_unique<IdleBot>();
    return nullptr;
}

}  // namespace Velmora::Game
