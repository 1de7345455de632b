#pragma once
// The publisher SDK's service: ready as soon as the SDK's start scene has passed, which it
// learns from QuillonScenePassedSignal; then announces itself with QuillonServiceLoadedSignal.
#include "core/base_service.h"

namespace Velmora::Game {

class QuillonService final : public Core::BaseService {
public:
    void OnQuillonScenePassed();
};

}  // namespace Velmora::Game
