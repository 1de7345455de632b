/*
 * Runs a popup with three on/off switches and a close button. A press on a switch flips the stored
 * preference, then rebuilds the labels by reading the preferences back, so no copy of the on/off
 * state is kept here. Inject has to run before OnShow or a press on a switch, because these use
 * the services without a null test. Button and label references are tested instead, and an empty
 * one is skipped.
 */
#include "game/ui/settings_popup_view.h"

#include "game/profile/ipreferences_manager.h"
#include "game/shared/ivibration_manager.h"
#include "game/ui/localization.h"
#include "utils/text_format.h"

namespace Velmora::Game {

void SettingsPopupView::Describe(Platform::Fields<SettingsPopupView>& f) {
    using V = SettingsPopupView;
    f.Field("_enableSafeArea", &V::_enableSafeArea)
        .Field("_updateEveryFrame", &V::_updateEveryFrame)
        .Field("_soundButtonText", &V::_soundButtonText)
        .Field("_musicButtonText", &V::_musicButtonText)
        .Field("_vibrationButtonText", &V::_vibrationButtonText)
        .Field("_closeButton", &V::_closeButton)
        .Field("_soundButton", &V::_soundButton)
        .Field("_musicButton", &V::_musicButton)
        .Field("_vibrationButton", &V::_vibrationButton);
}

void SettingsPopupView::Inject(const Platform::Container& container) {
    BasePopupView::Inject(container);
    _preferencesManager = &container.Resolve<IPreferencesManager>();
    _vibrationManager = &container.Resolve<IVibrationManager>();
    _localization = &container.Resolve<Localization>();
}

void SettingsPopupView::Awake() {
    BasePopupView::Awake();
    // The handle from Add is kept so that OnDestroy can take off exactly this callback. The lambda
    // captures this, so it must not outlive the view.
    if (_closeButton) _closeClick = _closeButton->OnClick.Add([this] { OnCloseButtonClicked(); });
    if (_soundButton) _soundClick = _soundButton->OnClick.Add([this] { OnSoundsButtonClicked(); });
    if (_musicButton) _musicClick = _musicButton->OnClick.Add([this] { OnMusicsButtonClicked(); });
    if (_vibrationButton) _vibrationClick = _vibrationButton->OnClick.Add([this] { OnVibrationsButtonClicked(); });
}

void SettingsPopupView::OnDestroy() {
    // The subscriptions are undone before the base teardown. A button that was absent in Awake, or
    // whose reference is empty by now, is passed over.
    if (_closeButton) _closeButton->OnClick.Remove(_closeClick);
    if (_soundButton) _soundButton->OnClick.Remove(_soundClick);
    if (_musicButton) _musicButton->OnClick.Remove(_musicClick);
    if (_vibrationButton) _vibrationButton->OnClick.Remove(_vibrationClick);
    BasePopupView::OnDestroy();
}

void SettingsPopupView::OnShow() { UpdateTexts(); }

// Translates the name and the state word separately and puts them into slots {0} and {1} of
// ButtonFormat. With sound off, for example, these are the texts of button_sounds and button_off.
std::string SettingsPopupView::SwitchText(std::string_view nameKey, bool on) const {
    return Utils::TextFormat::Format(ButtonFormat, {_localization->Translate(nameKey),
                                                    _localization->Translate(on ? OnKey : OffKey)});
}

void SettingsPopupView::UpdateTexts() {
    if (_soundButtonText) _soundButtonText->SetText(SwitchText(SoundsKey, _preferencesManager->Sound()));
    if (_musicButtonText) _musicButtonText->SetText(SwitchText(MusicKey, _preferencesManager->Music()));
    if (_vibrationButtonText) _vibrationButtonText->SetText(SwitchText(VibrationKey, _preferencesManager->Vibration()));
}

void SettingsPopupView::OnCloseButtonClicked() { Hide(); }

void SettingsPopupView::OnSoundsButtonClicked() {
    _preferencesManager->SetSound(!_preferencesManager->Sound());
    UpdateTexts();
}

void SettingsPopupView::OnMusicsButtonClicked() {
    _preferencesManager->SetMusic(!_preferencesManager->Music());
    UpdateTexts();
}

void SettingsPopupView::OnVibrationsButtonClicked() {
    // Stored before the test below, which reads the preference back: a press from off to on gives
    // a light impact, one from on to off gives none.
    _preferencesManager->SetVibration(!_preferencesManager->Vibration());
    UpdateTexts();
    // A sample of what the switch just turned on.
    if (_preferencesManager->Vibration()) _vibrationManager->Impact(IVibrationManager::ImpactType::Light);
}

}  // namespace Velmora::Game
