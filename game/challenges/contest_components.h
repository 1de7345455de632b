#pragma once
namespace Velmora::Platform {
class ComponentRegistry;
}  // namespace Velmora::Platform

namespace Velmora::Game {

// The contest challenges and their contestants, by their template names.
void RegisterContestComponents(Platform::ComponentRegistry& registry);

}  // namespace Velmora::Game
