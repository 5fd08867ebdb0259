// The settings dialog of the main menu: the sound volume with a test click, the music volume,
// and, once the player has made an advert-consent choice, that choice with a way to change it.
#pragma once

#include <string>

#include "engine/Node.h"
#include "shell/BaseDialog.h"

namespace kolbrisk::engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

class Gdpr;

class SettingsDialog : public BaseDialog {
public:
    // Seconds from a change of the sound volume until the click that lets the player hear it.
    static constexpr float SOUND_TEST_DELAY = 0.2f;

    // Scene values. The sliders' values are the volumes times 10.
    engine::Ref<engine::RectTransform> dialog;  // the box whose height fits its content
    engine::Node* adSettingsPanel = nullptr;
    engine::Ref<engine::Slider> soundVolumeSlider;
    engine::Ref<engine::Slider> musicVolumeSlider;
    float heightWithoutAdsSettings = 620;
    float heightWithAdsSettings = 820;
    engine::Ref<engine::Text> adsTypeText;
    engine::Ref<engine::Text> vibrationText;  // "On" or "Off"
    engine::Ref<engine::Text> fastAnimationsText;  // "On" or "Off"
    // The two toggles' faces; "On" and "Off" differ in colour as well as in word.
    engine::Ref<engine::Image> vibrationFace;
    engine::Ref<engine::Image> fastAnimationsFace;
    engine::Color onFaceColor;
    engine::Color onTextColor;
    engine::Color offFaceColor;
    engine::Color offTextColor;

    // Opens the dialog on the current volumes; the advert part only when `canShowAdSettings`
    // and the player has made a consent choice. `adConsentDialog` is opened from here.
    void Awake() override;
    void Show(bool canShowAdSettings, BaseDialog* adConsentDialog);
    // Stores the volumes, then closes as every dialog does.
    void Close() override;

    void OnSoundVolumeChange();
    void OnMusicVolumeChange();
    void OnAdsSettingsClick();
    // Turns vibration on or off, with a buzz when it comes on.
    void OnVibrationClick();
    // Turns "Fast animations" on or off; kept with the preferences, taken by the next game.
    void OnFastAnimationsClick();

    void Update() override;

private:
    // Opening without the advert choice is not a way to open this dialog; named here so that
    // clang (the web build) sees the hiding as meant.
    using BaseDialog::Show;
    void ShowVibration();
    void ShowFastAnimations();
    void ShowToggle(engine::Image* face, engine::Text* text, bool on) const;

    Gdpr* _gdpr = nullptr;
    stats::StatsSender* _statsSender = nullptr;
    engine::Ref<BaseDialog> _adConsentDialog;
    float _soundTestCountown = 0;
    bool _disableChanges = false;
};

}  // namespace kolbrisk::shell
