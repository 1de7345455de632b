/*
 * Fills the label on its own object with translated text, once on Awake and again whenever Refresh
 * is called. A language change does not reach it by itself.
 */
#include "game/ui/localized_text_ui_entity.h"

#include "game/ui/localization.h"
#include "platform/scene/game_object.h"
#include "platform/ui/text_label.h"
#include "utils/text_format.h"

namespace Velmora::Game {

void LocalizedTextUIEntity::Describe(Platform::Fields<LocalizedTextUIEntity>& f) {
    f.Field("_key", &LocalizedTextUIEntity::_key).Field("_format", &LocalizedTextUIEntity::_format);
}

void LocalizedTextUIEntity::Inject(const Platform::Container& container) {
    _localization = container.TryResolve<Localization>();
}

void LocalizedTextUIEntity::Awake() {
    ImprovedBehaviour::Awake();
    Refresh();
}

void LocalizedTextUIEntity::Refresh() {
    Platform::TextLabel* label = GetComponent<Platform::TextLabel>();
    // Leaving early keeps the label's present text. The injected table is optional, hence
    // TryResolve.
    if (!_localization || !label || _key.empty()) return;
    label->SetText(Utils::TextFormat::Format(_format, _localization->Translate(_key)));
}

}  // namespace Velmora::Game
