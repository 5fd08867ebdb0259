// The settings dialog's scene data, built into the main menu and into the game's own menu, so
// that sound and animations can be changed without leaving a game.
#include "scenes/SettingsDialogBuilder.h"

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "scenes/Interface.h"
#include "shell/DialogBackdrop.h"
#include "shell/SettingsDialog.h"

namespace kolbrisk::scenes {

namespace {

using engine::Node;

constexpr engine::Vec2 TOP{0.5f, 1};
constexpr engine::Vec2 BOTTOM{0.5f, 0};

}  // namespace

shell::SettingsDialog& BuildSettingsDialog(Node& canvas, shell::DialogBackdrop& backdrop,
                                           float showSeconds) {
    Node& box = MakeDialogFrame(canvas, "SettingsDialog", 900, 990);
    auto& dialog = box.Parent()->AddComponent<shell::SettingsDialog>();
    dialog.dialogBackdrop = &backdrop;
    dialog.showDuration = showSeconds;
    dialog.slideY = 1;
    Label(Place(box, "Title", TOP, {0, -50}, {800, 110}).node(), "Settings", 72, look::TEXT, true);

    Label(Place(box, "SoundLabel", TOP, {0, -180}, {760, 70}).node(), "Sound", 48, look::TEXT_DIM)
        .align = engine::TextAlign::Left;
    dialog.soundVolumeSlider = &MakeSlider(box, "SoundSlider", {0, -255}, 760,
                                           [&dialog](float) { dialog.OnSoundVolumeChange(); });
    Label(Place(box, "MusicLabel", TOP, {0, -330}, {760, 70}).node(), "Music", 48, look::TEXT_DIM)
        .align = engine::TextAlign::Left;
    dialog.musicVolumeSlider = &MakeSlider(box, "MusicSlider", {0, -405}, 760,
                                           [&dialog](float) { dialog.OnMusicVolumeChange(); });

    // Beside the sound: buzzes on merges and game over, where the device has a motor.
    Node& vibration = Place(box, "VibrationSettings", TOP, {0, -500}, {760, 130}).node();
    Label(Place(vibration, "Label", {0, 0.5f}, {0, 0}, {400, 70}).node(), "Vibration", 48,
          look::TEXT_DIM)
        .align = engine::TextAlign::Left;
    Node& vibrationButton =
        MakeButton(vibration, "VibrationButton", "On", {1, 0.5f}, {0, 0}, {260, 110}, look::CONTROL,
                   look::TEXT, [&dialog] { dialog.OnVibrationClick(); });

    // The turn's animations at three times their speed, the board taking the next move as its
    // last fall lands; the results are the same.
    Node& fast = Place(box, "FastAnimationsSettings", TOP, {0, -630}, {760, 130}).node();
    Label(Place(fast, "Label", {0, 0.5f}, {0, 0}, {460, 70}).node(), "Fast animations", 48,
          look::TEXT_DIM)
        .align = engine::TextAlign::Left;
    Node& fastButton =
        MakeButton(fast, "FastAnimationsButton", "Off", {1, 0.5f}, {0, 0}, {260, 110},
                   look::CONTROL, look::TEXT, [&dialog] { dialog.OnFastAnimationsClick(); });

    // The advert choice, shown once the player has made one.
    Node& ads = Place(box, "AdSettings", TOP, {0, -770}, {760, 150}).node();
    Label(Place(ads, "Label", {0, 0.5f}, {0, 0}, {260, 70}).node(), "Ads", 48, look::TEXT_DIM)
        .align = engine::TextAlign::Left;
    engine::Text& type = Label(Place(ads, "Type", {0, 0.5f}, {110, 0}, {330, 70}).node(),
                               "Non-personalized", 40, look::TEXT);
    type.align = engine::TextAlign::Left;
    MakeButton(ads, "ChangeButton", "Change", {1, 0.5f}, {0, 0}, {260, 110}, look::CONTROL,
               look::TEXT, [&dialog] { dialog.OnAdsSettingsClick(); });
    ads.SetActive(false);

    MakeButton(box, "DoneButton", "Done", BOTTOM, {0, 60}, {400, 130}, look::ACCENT,
               look::ON_ACCENT, [&dialog] { dialog.Close(); });

    dialog.dialog = box.GetComponent<engine::RectTransform>();
    dialog.adSettingsPanel = &ads;
    dialog.adsTypeText = &type;
    dialog.vibrationText = vibrationButton.FindChild("Label")->GetComponent<engine::Text>();
    dialog.fastAnimationsText = fastButton.FindChild("Label")->GetComponent<engine::Text>();
    dialog.vibrationFace = vibrationButton.GetComponent<engine::Image>();
    dialog.fastAnimationsFace = fastButton.GetComponent<engine::Image>();
    dialog.onFaceColor = look::ACCENT;
    dialog.onTextColor = look::ON_ACCENT;
    dialog.offFaceColor = look::CONTROL;
    dialog.offTextColor = look::TEXT;
    dialog.heightWithoutAdsSettings = 990;
    dialog.heightWithAdsSettings = 1150;
    return dialog;
}

}  // namespace kolbrisk::scenes
