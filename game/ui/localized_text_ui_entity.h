#pragma once
// Puts the player's-language text for a key into the label on the same object, so a
// template's words come from the language tables rather than from the template. A
// format ("\uf013  {0}") keeps an icon or a number beside the word. The label's own text
// stays as the template wrote it where no table is bound (previews, the validator).
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/di/container.h"

#include <string>

namespace Velmora::Game {

class Localization;

class LocalizedTextUIEntity final : public Core::ImprovedBehaviour {
public:
    static constexpr const char* DefaultFormat = "{0}";

    static void Describe(Platform::Fields<LocalizedTextUIEntity>& f);
    void Inject(const Platform::Container& container);

    // Writes the translation now (the language may have changed since Awake).
    void Refresh();

    std::string _key;
    std::string _format = DefaultFormat;

private:
    void Awake() override;

    const Localization* _localization = nullptr;  // application-wide; outlives every scene
};

}  // namespace Velmora::Game
