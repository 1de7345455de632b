/*
 * Ties the scene references of a settings popup, filled by name through Describe, to the
 * preference and vibration services set by Inject. The click handles bridge Awake and OnDestroy,
 * and the label texts are built from the constants at the top of the class.
 */
#pragma once
// The sound, music and vibration switches. Each switch's button reads its name on the
// left and its state on the right of one line.
#include "core/base_popup_view.h"
#include "platform/assets/fields.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

#include <string>
#include <string_view>

namespace Velmora::Game {

class IPreferencesManager;
class IVibrationManager;
class Localization;

class SettingsPopupView final : public Core::BasePopupView {
public:
    // Line height 0 keeps the line break from moving the text down, so the left-aligned {0} and
    // the right-aligned {1} share one row.
    static constexpr const char* ButtonFormat = "<align=left><line-height=0>{0}\n<align=right><line-height=0>{1}";
    // These are localization keys and not display text; they are translated anew at each refresh
    // of the labels.
    static constexpr const char* SoundsKey = "button_sounds";
    static constexpr const char* MusicKey = "button_music";
    static constexpr const char* VibrationKey = "button_vibration";
    static constexpr const char* OnKey = "button_on";
    static constexpr const char* OffKey = "button_off";

    static void Describe(Platform::Fields<SettingsPopupView>& f);
    void Inject(const Platform::Container& container);

    void OnShow() override;

    void OnCloseButtonClicked();
    void OnSoundsButtonClicked();
    void OnMusicsButtonClicked();
    void OnVibrationsButtonClicked();

    Platform::Ref<Platform::TextLabel> _soundButtonText;
    Platform::Ref<Platform::TextLabel> _musicButtonText;
    Platform::Ref<Platform::TextLabel> _vibrationButtonText;
    Platform::Ref<Platform::Button> _closeButton;
    Platform::Ref<Platform::Button> _soundButton;
    Platform::Ref<Platform::Button> _musicButton;
    Platform::Ref<Platform::Button> _vibrationButton;

private:
    void Awake() override;
    void OnDestroy() override;

    void UpdateTexts();
    std::string SwitchText(std::string_view nameKey, bool on) const;

    // Application-wide services; they outlive every scene.
    IPreferencesManager* _preferencesManager = nullptr;
    IVibrationManager* _vibrationManager = nullptr;
    const Localization* _localization = nullptr;

    // Filled from OnClick.Add in Awake and given back to Remove in OnDestroy. A handle stays 0 if
    // its button was absent in Awake.
    Platform::EventHandle _closeClick = 0;
    Platform::EventHandle _soundClick = 0;
    Platform::EventHandle _musicClick = 0;
    Platform::EventHandle _vibrationClick = 0;
};

}  // namespace Velmora::Game
