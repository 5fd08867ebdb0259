#include "scenes/MainMenuScene.h"

#include <optional>
#include <string_view>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "scenes/Interface.h"
#include "scenes/MenuRecords.h"
#include "scenes/SettingsDialogBuilder.h"
#include "shell/AboutPanel.h"
#include "shell/AdConsentDialog.h"
#include "shell/AdConsentDialogPointerClickHandler.h"
#include "shell/AskForRateDialog.h"
#include "shell/Buttons.h"
#include "shell/DailyEntry.h"
#include "shell/DialogBackdrop.h"
#include "shell/LinkNotice.h"
#include "shell/Logo.h"
#include "shell/MainMenuController.h"
#include "shell/PlayButton.h"
#include "shell/SafeAreaAdjuster.h"
#include "shell/ScaleToFit.h"
#include "shell/SettingsDialog.h"

namespace kolbrisk::scenes {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using shell::MainMenuController;

// Used as anchor and, through Place, as pivot too: with TOP the y of a position is that of the top
// edge, with BOTTOM that of the bottom edge.
constexpr Vec2 TOP{0.5f, 1};
constexpr Vec2 MIDDLE{0.5f, 0.5f};
constexpr Vec2 BOTTOM{0.5f, 0};

// Dialogs slide the whole screen's height in a little over a third of a second; the backdrop
// fades a bit faster, so it is dark before the dialog has settled.
constexpr float DIALOG_SHOW_SECONDS = 0.35f;
// Shorter than the dialogs' 0.35 seconds by 0.1.
constexpr float BACKDROP_FADE_SECONDS = 0.25f;

// Large faint tiles in the corners: the game's colours, quiet behind the menu.
void BuildBackground(Node& canvas) {
    Fill(Stretch(canvas, "Background").node(), look::BACKGROUND);
    struct Decoration {
        Vec2 anchor;
        Vec2 position;
        float size;
        Color color;
    };
    // The positions are those of the tiles' centres relative to a corner. The first is 360 wide
    // with its centre 90 left of and 120 above the top left corner, so only a piece 90 wide and 60
    // high reaches into the screen, less its rounding.
    const Decoration decorations[] = {
        {{0, 1}, {-90, 120}, 360, {0.306f, 0.608f, 0.902f, 0.10f}},
        {{1, 1}, {60, -260}, 260, {0.949f, 0.647f, 0.255f, 0.09f}},
        {{0, 0}, {-60, 300}, 240, {0.910f, 0.349f, 0.545f, 0.08f}},
        {{1, 0}, {110, -80}, 420, {0.557f, 0.424f, 0.937f, 0.09f}},
    };
    int i = 0;
    for (const Decoration& d : decorations) {
        engine::RectTransform& rect = Place(canvas, "Decoration" + std::to_string(i++), d.anchor,
                                            d.position, {d.size, d.size});
        // Place set the pivot to the corner; the positions above are meant for the centre.
        rect.pivot = MIDDLE;
        // The radius grows with the tile, 64.8 units for the one of 360, so all four keep the same
        // shape. They are decoration and must not take touches.
        Fill(rect.node(), d.color, d.size * 0.18f).raycastTarget = false;
    }
}

// Under the title, with which it comes and goes: why the link the game was opened with did not
// open its challenge or replay.
void BuildLinkNotice(Node& logo, const MainMenuSettings& settings) {
    engine::RectTransform& rect = Place(logo, "LinkNotice", BOTTOM, {0, -70}, {1000, 60});
    auto& notice = rect.node().AddComponent<shell::LinkNotice>();
    notice.caption = &Label(rect.node(), "", 40, look::TEXT_DIM);
    notice.replayNotice = settings.replayNotice;
}

shell::Logo& BuildLogo(Node& area, const MainMenuSettings& settings) {
    engine::RectTransform& rect = Place(area, "Logo", TOP, {0, -250}, {1000, 240});
    Label(rect.node(), "KOLBRISK", 150, look::TEXT, true);
    BuildLinkNotice(rect.node(), settings);
    auto& logo = rect.node().AddComponent<shell::Logo>();
    logo.slideYBy = 0.5f;
    rect.node().SetActive(false);
    return logo;
}

shell::PlayButton& BuildPlayButton(Node& area, MainMenuController& controller) {
    // As wide as it is high, so MakeButton's radius of half the height makes it a circle.
    Node& node = MakeButton(area, "PlayButton", "PLAY", MIDDLE, {0, 40}, {460, 460}, look::ACCENT,
                            look::ON_ACCENT, [&controller] { controller.OnPlayButtonClick(); });
    node.GetComponent<engine::RectTransform>()->pivot = MIDDLE;
    // MakeButton would give the label 0.4 of the height, 184 units, which is set down to 120 here.
    node.FindChild("Label")->GetComponent<engine::Text>()->fontSize = 120;
    auto& play = node.AddComponent<shell::PlayButton>();
    node.SetActive(false);
    return play;
}

// Above the button row, with which they come and go: the best score, and a saved game waiting.
void BuildRecords(Node& row, const MainMenuSettings& settings) {
    Node& records = Place(row, "Records", TOP, {0, 215}, {1000, 160}).node();
    auto& lines = records.AddComponent<MenuRecords>();
    lines.board = settings.savedGameBoard;
    lines.bestText =
        &Label(Place(records, "Best", TOP, {0, 0}, {1000, 70}).node(), "", 52, look::TEXT, true);
    lines.savedGameText = &Label(Place(records, "SavedGame", TOP, {0, -80}, {1000, 70}).node(), "",
                                 44, look::TEXT_DIM);
}

// Between the play button and the records: the day's game and what the player made of it.
void BuildDailyEntry(Node& row, MainMenuController& controller, const MainMenuSettings& settings) {
    // As tall as a finger on the smallest phone (48 CSS pixels).
    Node& button = MakeButton(row, "DailyButton", "Daily", TOP, {0, 384}, {440, 144},
                              look::CONTROL, look::TEXT, [&controller] { controller.OnDailyClick(); });
    button.GetComponent<engine::RectTransform>()->pivot = MIDDLE;
    auto& entry = button.AddComponent<shell::DailyEntry>();
    entry.caption = &Label(Place(row, "DailyCaption", TOP, {0, 290}, {1000, 60}).node(), "", 40,
                           look::TEXT_DIM);
    entry.savedScore = [board = settings.savedGameBoard,
                        &entry](int32_t seed) -> std::optional<int> {
        // The same check the game makes before resuming, as for the normal game's line.
        if (board.width <= 0 || board.height <= 0) {
            return std::nullopt;
        }
        game::GameSaveFileManager saves(entry.world().storage(), board,
                                        game::GameSaveFileManager::DAILY_FILE_NAME);
        const std::optional<core::GameSave> saved = saves.Load();
        if (!saved || saved->Seed != seed) {
            return std::nullopt;
        }
        return saved->Score;
    };
}

shell::Buttons& BuildButtons(Node& area, MainMenuController& controller,
                             const MainMenuSettings& settings) {
    Node& row = Stretch(area, "Buttons", {0, 0.06f}, {1, 0.15f}).node();
    MakeButton(row, "SettingsButton", "Settings", MIDDLE, {-245, 0}, {440, 150}, look::CONTROL,
               look::TEXT, [&controller] { controller.OnSettingsClick(); })
        .GetComponent<engine::RectTransform>()
        ->pivot = MIDDLE;
    MakeButton(row, "AboutButton", "About", MIDDLE, {245, 0}, {440, 150}, look::CONTROL, look::TEXT,
               [&controller] { controller.OnAboutClick(); })
        .GetComponent<engine::RectTransform>()
        ->pivot = MIDDLE;
    BuildRecords(row, settings);
    BuildDailyEntry(row, controller, settings);
    auto& buttons = row.AddComponent<shell::Buttons>();
    buttons.slideYBy = 0.3f;
    row.SetActive(false);
    return buttons;
}

shell::AboutPanel& BuildAboutPanel(Node& area, MainMenuController& controller,
                                   const MainMenuSettings& settings) {
    // Below the title, which stays while the panel comes in.
    Node& panel = Stretch(area, "AboutPanel").node();
    Label(Place(panel, "Story", TOP, {0, -560}, {940, 260}).node(),
          "Slide a tile along its row or column.\nThree equal numbers in a line merge;\n"
          "merges in a chain make combos.",
          44, look::TEXT_DIM);
    Label(Place(panel, "Maker", TOP, {0, -840}, {940, 90}).node(), "A game by Harrow Quill", 52,
          look::TEXT, true);

    // The links are lines of one text; a tap on the text finds the line under the finger.
    engine::RectTransform& text = Place(panel, "Links", TOP, {0, -960}, {900, 420});
    Fill(text.node(), {0, 0, 0, 0});
    auto& about = panel.AddComponent<shell::AboutPanel>();
    text.node().AddComponent<engine::Button>().onClick = [&about] { about.OnTextClick(); };
    const struct {
        const char* id;
        const char* text;
    } links[] = {{"games", "More games by Harrow Quill"},
                 {"policy", "Privacy policy"},
                 {"email", "Write to us"}};
    float y = 0;
    for (const auto& link : links) {
        if (std::string_view(link.id) == "games" && settings.storeSearchUrl.empty()) {
            continue;
        }
        engine::RectTransform& line = Place(text.node(), link.id, TOP, {0, y}, {900, 130});
        Label(line.node(), link.text, 58, look::LINK);
        about.AddLink(link.id, line);
        y -= 140;
    }
    MakeButton(panel, "CloseButton", "Back", BOTTOM, {0, 180}, {440, 150}, look::CONTROL,
               look::TEXT, [&controller] { controller.OnAboutCloseClick(); });

    about.slideX = 1;
    about.storeSearchUrl = settings.storeSearchUrl;
    about.siteUrl = settings.siteUrl;
    about.contactAddress = settings.contactAddress;
    panel.SetActive(false);
    return about;
}

// One backdrop is shared by the three dialogs. It starts inactive and fully transparent, with its
// two colours and the fade time set here.
shell::DialogBackdrop& BuildBackdrop(Node& canvas) {
    Node& node = Stretch(canvas, "DialogBackdrop").node();
    Fill(node, {0, 0, 0, 0});
    auto& backdrop = node.AddComponent<shell::DialogBackdrop>();
    // The backdrop itself takes the taps beside a dialog; whether such a tap may close the dialog
    // is set by closeableOnBackdrop on the dialog.
    node.AddComponent<engine::Button>().onClick = [&backdrop] { backdrop.OnClick(); };
    backdrop.showDuration = BACKDROP_FADE_SECONDS;
    backdrop.invisibleColor = {0, 0, 0, 0};
    backdrop.visibleColor = look::BACKDROP;
    node.SetActive(false);
    return backdrop;
}

template <class D>
D& DialogOn(Node& box, shell::DialogBackdrop& backdrop) {
    // The dialog component goes on the full-screen panel, the box's parent, because that is the
    // node that slides and is switched on and off. `box` must therefore come from MakeDialogFrame.
    auto& dialog = box.Parent()->AddComponent<D>();
    dialog.dialogBackdrop = &backdrop;
    dialog.showDuration = DIALOG_SHOW_SECONDS;
    dialog.slideY = 1;
    dialog.showBackdrop = true;
    // A default for the dialogs: the rating and consent dialogs switch it off again after this
    // call.
    dialog.closeableOnBackdrop = true;
    return dialog;
}

// Offers three answers, each with its own handler on the dialog. The settings supply the address
// of the store page.
shell::AskForRateDialog& BuildAskForRateDialog(Node& canvas, shell::DialogBackdrop& backdrop,
                                               const MainMenuSettings& settings) {
    Node& box = MakeDialogFrame(canvas, "AskForRateDialog", 900, 860);
    auto& dialog = DialogOn<shell::AskForRateDialog>(box, backdrop);
    // An answer is wanted: a tap beside the prompt does not count as one.
    dialog.closeableOnBackdrop = false;
    dialog.storePageUrl = settings.storePageUrl;
    Label(Place(box, "Title", TOP, {0, -60}, {820, 110}).node(), "Enjoying Kolbrisk?", 68,
          look::TEXT, true);
    Label(Place(box, "Text", TOP, {0, -190}, {820, 150}).node(),
          "A rating in the store helps\nother players find the game.", 46, look::TEXT_DIM);
    // The three buttons are 130 high and start 150 apart, at 380, 530 and 680, so the last ends at
    // 810 of the box's 860 units.
    MakeButton(box, "YesButton", "Rate now", TOP, {0, -380}, {600, 130}, look::ACCENT,
               look::ON_ACCENT, [&dialog] { dialog.OnYesClick(); });
    MakeButton(box, "AskAgainButton", "Later", TOP, {0, -530}, {600, 130}, look::CONTROL,
               look::TEXT, [&dialog] { dialog.OnAskAgainClick(); });
    MakeButton(box, "NoButton", "No, thanks", TOP, {0, -680}, {600, 130}, look::CONTROL,
               look::TEXT_DIM, [&dialog] { dialog.OnNoClick(); });
    return dialog;
}

shell::AdConsentDialog& BuildAdConsentDialog(Node& canvas, shell::DialogBackdrop& backdrop,
                                             const MainMenuSettings& settings) {
    Node& box = MakeDialogFrame(canvas, "AdConsentDialog", 940, 1180);
    auto& dialog = DialogOn<shell::AdConsentDialog>(box, backdrop);
    // A choice is wanted: a tap beside the dialog does not count as one.
    dialog.closeableOnBackdrop = false;
    dialog.partnerPolicyUrl = settings.adPartnerPolicyUrl;
    dialog.siteUrl = settings.siteUrl;
    Label(Place(box, "Title", TOP, {0, -60}, {860, 110}).node(), "Your privacy", 68, look::TEXT,
          true);

    // The links are lines of the text; a tap on the text finds the line under the finger.
    engine::RectTransform& text = Place(box, "ConsentText", TOP, {0, -190}, {860, 520});
    Fill(text.node(), {0, 0, 0, 0});
    auto& handler = text.node().AddComponent<shell::AdConsentDialogPointerClickHandler>();
    handler.adConsentDialog = &dialog;
    handler.text = &Label(Place(text.node(), "Body", TOP, {0, 0}, {860, 300}).node(),
                          "Kolbrisk is free thanks to ads.\nMay our advertising partner use\n"
                          "data about this device to show\nads that suit you better?",
                          44, look::TEXT_DIM);
    text.node().AddComponent<engine::Button>().onClick = [&handler] { handler.OnPointerClick(); };
    const struct {
        const char* id;
        const char* text;
    } links[] = {{"google_policy", "How our partner uses data"},
                 {"kolbrisk_policy", "Kolbrisk privacy policy"}};
    float y = -320;
    for (const auto& link : links) {
        engine::RectTransform& line = Place(text.node(), link.id, TOP, {0, y}, {860, 90});
        Label(line.node(), link.text, 46, look::LINK);
        handler.AddLink(link.id, line);
        y -= 100;
    }

    // The two answers are equally easy to see and to hit: the same size and the same weight of
    // face, so that neither reads as the one expected.
    MakeButton(box, "AcceptButton", "Yes, personalize ads", BOTTOM, {0, 250}, {800, 140},
               look::ACCENT, look::ON_ACCENT, [&dialog] { dialog.OnYesClick(); });
    MakeButton(box, "DeclineButton", "No, thanks", BOTTOM, {0, 90}, {800, 140}, look::TEXT,
               look::ON_ACCENT, [&dialog] { dialog.OnNoClick(); });
    return dialog;
}

}  // namespace

// Copies the four settings that describe a board into the form the save file's manager takes.
// Designated initialisers must follow the order in which BoardSettings declares its fields.
game::GameSaveFileManager::BoardSettings SaveFileBoard(const GameSettings& game) {
    return {.width = game.width,
            .height = game.height,
            .nextTilesHeight = game.nextTilesHeight,
            .points = game.points};
}

void BuildMainMenuScene(engine::Scene& scene, const MainMenuSettings& settings) {
    auto& controller = scene.CreateRoot("MainMenuController").AddComponent<MainMenuController>();

    Node& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>().referenceResolution = {1080, 1920};
    BuildBackground(canvas);
    Node& safeArea = Stretch(canvas, "SafeArea").node();
    safeArea.AddComponent<shell::SafeAreaAdjuster>();
    // The menu is laid out for a phone held upright; a wider or shorter screen shows it whole,
    // shrunk, rather than with the play button over the logo.
    Node& area = Stretch(safeArea, "Layout").node();
    area.AddComponent<shell::ScaleToFit>().designSize = {1000, 1920};

    controller.logo = &BuildLogo(area, settings);
    controller.playButton = &BuildPlayButton(area, controller);
    controller.buttons = &BuildButtons(area, controller, settings);
    // Under the title: a challenge link that led nowhere says so rather than leaving the player
    // on a menu with no word.
    controller.challengeMessage =
        &Label(Place(area, "ChallengeMessage", TOP, {0, -520}, {1000, 70}).node(),
               shell::MainMenuController::CHALLENGE_FAILED, 44, look::TEXT);
    controller.challengeMessage->node().SetActive(false);
    controller.aboutPanel = &BuildAboutPanel(area, controller, settings);

    shell::DialogBackdrop& backdrop = BuildBackdrop(canvas);
    controller.settingsDialog = &BuildSettingsDialog(canvas, backdrop, DIALOG_SHOW_SECONDS);
    controller.askForRateDialog = &BuildAskForRateDialog(canvas, backdrop, settings);
    controller.adConsentDialog = &BuildAdConsentDialog(canvas, backdrop, settings);
}

}  // namespace kolbrisk::scenes
