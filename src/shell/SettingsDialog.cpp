#include "shell/SettingsDialog.h"

#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/AudioController.h"
#include "shell/Gdpr.h"
#include "shell/PrefsManager.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

void SettingsDialog::Awake() {
    BaseDialog::Awake();
    _gdpr = &Gdpr::Get();
    _statsSender = &stats::StatsSender::Get();
}

void SettingsDialog::Show(bool canShowAdSettings, BaseDialog* adConsentDialog) {
    BaseDialog::Show();
    // While this is set, both volume handlers return at once, so filling the sliders neither
    // writes the volumes back nor starts the test click. A volume of 0.7 puts its slider at 7.
    _disableChanges = true;
    if (soundVolumeSlider) {
        soundVolumeSlider->SetValue(_audioController->GetSoundsVolume() * 10);
    }
    if (musicVolumeSlider) {
        musicVolumeSlider->SetValue(_audioController->GetMusicVolume() * 10);
    }
    _disableChanges = false;
    ShowVibration();
    ShowFastAnimations();
    _adConsentDialog = adConsentDialog;

    const bool showAds = canShowAdSettings && _gdpr->CanShowAdSettings();
    if (dialog) {
        dialog->sizeDelta.y = showAds ? heightWithAdsSettings : heightWithoutAdsSettings;
    }
    if (adSettingsPanel) {
        adSettingsPanel->SetActive(showAds);
    }
    if (showAds && adsTypeText) {
        adsTypeText->text = _gdpr->GetAdSettingsDescription();
    }
}

void SettingsDialog::Close() {
    // A repeated call while the dialog is closing must not save the volumes again.
    if (closing) {
        return;
    }
    _audioController->SaveVolumes();
    BaseDialog::Close();
}

void SettingsDialog::OnSoundVolumeChange() {
    if (_disableChanges) {
        return;
    }
    _audioController->SetSoundVolume(soundVolumeSlider->Value() / 10);
    // Each change restarts the delay, so a steady drag gives one click after the slider has come
    // to rest, not one per step.
    _soundTestCountown = SOUND_TEST_DELAY;
}

void SettingsDialog::OnMusicVolumeChange() {
    if (_disableChanges) {
        return;
    }
    _audioController->SetMusicVolume(musicVolumeSlider->Value() / 10);
}

void SettingsDialog::OnVibrationClick() {
    _audioController->PlayClickUi();
    _audioController->SetVibration(!_audioController->GetVibration());
    // Read after the switch, so the buzz comes only when vibration has just been turned on.
    if (_audioController->GetVibration()) {
        world().platform().Vibrate(_audioController->MergeVibrationMs);
    }
    ShowVibration();
}

void SettingsDialog::OnFastAnimationsClick() {
    _audioController->PlayClickUi();
    PrefsManager prefs(world().prefs());
    prefs.SetFastAnimations(!prefs.GetFastAnimations());
    ShowFastAnimations();
}

void SettingsDialog::ShowFastAnimations() {
    ShowToggle(fastAnimationsFace.get(), fastAnimationsText.get(),
               PrefsManager(world().prefs()).GetFastAnimations());
}

void SettingsDialog::ShowVibration() {
    ShowToggle(vibrationFace.get(), vibrationText.get(), _audioController->GetVibration());
}

void SettingsDialog::ShowToggle(engine::Image* face, engine::Text* text, bool on) const {
    if (text) {
        text->text = on ? "On" : "Off";
        text->color = on ? onTextColor : offTextColor;
    }
    if (face) {
        face->color = on ? onFaceColor : offFaceColor;
    }
}

void SettingsDialog::OnAdsSettingsClick() {
    _audioController->PlayClickUi();
    // The event is sent even when Show was given no consent dialog to open.
    _statsSender->Event("ad_consent_manual");
    if (_adConsentDialog) {
        _adConsentDialog->Show();
    }
}

void SettingsDialog::Update() {
    if (_soundTestCountown > 0) {
        _soundTestCountown -= static_cast<float>(world().time().deltaTime);
        if (_soundTestCountown <= 0) {
            _audioController->PlayClickUi();
        }
    }
    // The choice can change while this dialog is open, so the description is fetched every frame
    // the panel is active; the text is assigned only when it differs.
    if (adSettingsPanel && adSettingsPanel->ActiveSelf() && adsTypeText) {
        const std::string description = _gdpr->GetAdSettingsDescription();
        if (adsTypeText->text != description) {
            adsTypeText->text = description;
        }
    }
}

}  // namespace kolbrisk::shell
