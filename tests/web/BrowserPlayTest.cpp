// The web build's page in headless chromium, served by the real services program from loopback:
// a fresh player's first tutorial move played with the mouse, and a game saved to the browser's
// storage that resumes where it was after a reload. Where to press comes from the headless twin
// of the app at the canvas's size; what the page did is read from its file system, from what the
// services received, and from screenshots kept for a person to look at.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "DevToolsClient.h"
#include "HeadlessTwin.h"
#include "ServicesFixture.h"
#include "game/GameSave.h"
#include "game/GameSaveFileSerializer.h"
#include "scenes/HeadlessGame.h"
#include "support/TempFolder.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

const std::filesystem::path PAGE = KOLBRISK_WEB_PAGE;
const char* const PAGE_FILES[] = {"index.html", "kolbrisk.js", "kolbrisk.wasm", "kolbrisk.data"};
// Roomier than any phone-shaped canvas the page may choose.
constexpr int VIEW_WIDTH = 540;
constexpr int VIEW_HEIGHT = 1000;
// The wasm start under the software WebGL renderer takes seconds; a minute or more is a fault.
constexpr Seconds START_LIMIT{120};
// How long the page may take, beyond the twin's game time, to be ready for a move: a slow
// machine's software WebGL may fall a few frames behind.
constexpr Seconds SLOWER_THAN_TWIN{4};
constexpr const char* SAVE_FILE = "/kolbrisk/gamesave.json";

std::string MissingPageFiles() {
    std::string missing;
    for (const char* name : PAGE_FILES) {
        if (!std::filesystem::is_regular_file(PAGE / name)) {
            missing += std::string(" ") + name;
        }
    }
    return missing;
}

uintmax_t PageBytes() {
    uintmax_t bytes = 0;
    for (const char* name : PAGE_FILES) {
        bytes += std::filesystem::file_size(PAGE / name);
    }
    return bytes;
}

// A saved game with its time zeroed: play time is the one thing a real-time run and the fast
// headless one book differently.
std::optional<game::GameSave> WithoutTime(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::optional<game::GameSave> save = game::GameSaveFileSerializer::Deserialize(*text);
    if (save) {
        save->TimeSeconds = 0;
    }
    return save;
}

struct Canvas {
    double left = 0, top = 0, cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;

    // A screen point of the game (pixels, origin lower left) in the page's CSS pixels.
    std::pair<double, double> OnPage(engine::Vec2 screen) const {
        return {left + screen.x * cssWidth / width, top + (height - screen.y) * cssHeight / height};
    }
};

// A saved game to plant in the browser and what the same game's save holds after each of the
// next two moves, played headless.
struct SavedGame {
    std::string planted;
    int moves = 0;  // already in `planted`
    game::TurnData next[2];
    std::optional<game::GameSave> after[2];
};

SavedGame MakeSavedGame() {
    const PlayedGame& played = SelfPlayedGames(1).front();
    TempFolder folder;
    scenes::HeadlessGame game({}, folder.Path(), true);
    game.NewGame(played.seed);
    SavedGame saved;
    // The first save comes at the start of the first turn after a score.
    const auto file = folder.Path() / "gamesave.json";
    while (!std::filesystem::exists(file) &&
           saved.moves + 2 < static_cast<int>(played.moves.size())) {
        const game::TurnData& move = played.moves[saved.moves++];
        if (game.Play(move.Tile1Idx, move.Tile2Idx)) {
            throw std::runtime_error("the self-played game does not replay");
        }
    }
    if (!std::filesystem::exists(file)) {
        throw std::runtime_error("the self-played game never saved");
    }
    saved.planted = folder.Contents("gamesave.json");
    for (int i = 0; i < 2; ++i) {
        saved.next[i] = played.moves[saved.moves + i];
        if (game.Play(saved.next[i].Tile1Idx, saved.next[i].Tile2Idx)) {
            throw std::runtime_error("the self-played game does not replay");
        }
        saved.after[i] = WithoutTime(folder.Contents("gamesave.json"));
    }
    return saved;
}

class BrowserPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingPageFiles();
        ASSERT_TRUE(missing.empty()) << "The web build's page is not in " << PAGE.string()
                                     << " (missing:" << missing << "): run `make web` first";
        ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0) << "chromium is not installed";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        shots = std::filesystem::path(KOLBRISK_WEB_SHOTS) / test->name();
        std::filesystem::remove_all(shots);
        services.emplace((folder.Path() / "services").string(),
                         std::vector<std::string>{"--web-dir", PAGE.string()});
        ASSERT_FALSE(services->BaseUrl().empty()) << "kolbrisk-services did not start";
        browser.emplace(folder.Path(), VIEW_WIDTH, VIEW_HEIGHT);
    }

    void TearDown() override {
        if (HasFailure() && browser) {
            try {
                Shot("at-failure");
            } catch (const std::exception&) {
            }
        }
        if (!shotsTaken.empty()) {
            std::cout << "screenshots:" << shotsTaken << " in " << shots.string() << "\n";
        }
    }

    // Opens the page, or reloads it, and waits until the game has drawn its first frame; the
    // time from the start of the page's load to that frame, in milliseconds.
    double LoadUntilFirstFrame(bool reload) {
        if (reload) {
            // The old page's values must not pass for the new one's.
            browser->Evaluate("window.kolbriskReloading = true");
            browser->Reload();
        } else {
            browser->Navigate(services->BaseUrl() + "/");
        }
        browser->WaitFor(
            "!window.kolbriskReloading && typeof Module === 'object' && "
            "Module.kolbriskFirstFrameMs > 0",
            START_LIMIT, "the game's first frame");
        canvas = ReadCanvas();
        return browser->Evaluate("Module.kolbriskFirstFrameMs").get<double>();
    }

    Canvas ReadCanvas() {
        const nlohmann::json c = browser->Evaluate(
            "(() => { const c = document.getElementById('canvas');"
            " if (!c) return null; const r = c.getBoundingClientRect();"
            " return {left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height,"
            " width: c.width, height: c.height}; })()");
        if (c.is_null()) {
            browser->Fail("the page has no <canvas id=\"canvas\">");
        }
        return {c["left"], c["top"], c["cssWidth"], c["cssHeight"], c["width"], c["height"]};
    }

    std::optional<std::string> ReadFile(const std::string& path) {
        const nlohmann::json text =
            browser->Evaluate("(() => { try { return Module.FS.readFile('" + path +
                              "', {encoding: 'utf8'}); } catch (e) { return null; } })()");
        return text.is_string() ? std::optional<std::string>(text.get<std::string>())
                                : std::nullopt;
    }

    // The number of moves in the page's save file; -1 without one.
    int MovesSaved() {
        const std::optional<game::GameSave> save = WithoutTime(ReadFile(SAVE_FILE));
        return save ? static_cast<int>(save->TurnsData.size()) : -1;
    }

    // Completed syncs of the page's storage to IndexedDB since it was loaded.
    double Syncs() { return browser->Evaluate("Module.kolbriskSyncs").get<double>(); }

    // The page's save file and preferences, copied into the twin's data folder: both decide
    // what the app shows (the best score, for one, allows adverts).
    void MirrorPlayerFiles(const TempFolder& twinData) {
        for (const char* name : {"gamesave.json", "prefs.json"}) {
            std::filesystem::remove(twinData.Path() / name);
            if (const std::optional<std::string> text =
                    ReadFile(std::string("/kolbrisk/") + name)) {
                twinData.Put(name, *text);
            }
        }
    }

    // Writes a file into the page's storage and syncs it to IndexedDB.
    void PlantFile(const std::string& path, const std::string& text) {
        browser->Evaluate("(async () => { Module.FS.writeFile('" + path + "', " +
                          nlohmann::json(text).dump() +
                          "); await new Promise((done, fail) => Module.FS.syncfs(false,"
                          " e => e ? fail(e) : done())); return true; })()");
    }

    // Presses Play where the twin shows it, after a screenshot of the menu named `menuShot`, and
    // waits as long as the twin takes to be ready for a move, plus the browser's slack.
    void PressPlay(HeadlessTwin& twin, const std::string& menuShot) {
        const auto [x, y] = canvas.OnPage(twin.PlayButton());
        // The page's menu plays the same slide-in the twin waited for.
        browser->Idle(Seconds(2));
        Shot(menuShot);
        browser->Tap(x, y);
        browser->Idle(Seconds(twin.PressPlay()) + SLOWER_THAN_TWIN);
    }

    void Drag(engine::Vec2 from, engine::Vec2 to) {
        const auto [x1, y1] = canvas.OnPage(from);
        const auto [x2, y2] = canvas.OnPage(to);
        browser->Drag(x1, y1, x2, y2);
    }

    void Shot(const std::string& stage) {
        browser->Screenshot(shots / (stage + ".png"));
        shotsTaken += " " + stage + ".png";
    }

    // How many usage events the services have stored whose query contains `fragment`.
    int64_t StoredEvents(const std::string& fragment) const {
        sqlite3* db = nullptr;
        int64_t count = -1;
        const std::string file = (folder.Path() / "services" / "kolbrisk-services.sqlite").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT COUNT(*) FROM stats_requests WHERE action = 'event' "
                                   "AND instr(query, ?) > 0",
                                   -1, &select, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(select, 1, fragment.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(select) == SQLITE_ROW) {
                    count = sqlite3_column_int64(select, 0);
                }
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        return count;
    }

    TempFolder folder;
    // The twin's own services, with the page's location answer.
    Services twinServices;
    std::filesystem::path shots;
    std::string shotsTaken;
    std::optional<ServicesProgram> services;
    std::optional<DevToolsClient> browser;
    Canvas canvas;
};

TEST_F(BrowserPlayTest, AFreshPlayerPlaysTheTutorialsFirstMove) {
    const double firstFrameMs = LoadUntilFirstFrame(false);
    RecordProperty("first_frame_ms", std::to_string(firstFrameMs));
    // What went over the wire, headers and compression included, as the page itself saw it.
    const double transferred =
        browser
            ->Evaluate(
                "performance.getEntriesByType('navigation').concat("
                "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)")
            .get<double>();
    RecordProperty("page_bytes", std::to_string(PageBytes()));
    RecordProperty("transferred_bytes", std::to_string(transferred));
    std::cout << "time to first frame: " << firstFrameMs << " ms; page download: " << PageBytes()
              << " bytes of files (index.html, kolbrisk.js, kolbrisk.wasm, kolbrisk.data), "
              << static_cast<long long>(transferred) << " bytes transferred\n";
    ASSERT_GT(canvas.height, canvas.width) << "the canvas is not phone-shaped (portrait)";

    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu");
    Shot("tutorial");
    const auto [from, to] = twin.TutorialMove();
    const std::string swapped = "n=tutorial_swapped&p1=turn&pv1=1";
    ASSERT_EQ(StoredEvents(swapped), 0);
    Drag(from, to);
    // The game reports each tutorial swap it accepts to the statistics service.
    browser->WaitUntil([&] { return StoredEvents(swapped) == 1; }, Seconds(30),
                       "the services to receive the tutorial's first swap");
    browser->Idle(Seconds(1));
    Shot("after-move");
    // The tutorial's moves are no game to resume.
    EXPECT_FALSE(ReadFile(SAVE_FILE)) << *ReadFile(SAVE_FILE);
}

TEST_F(BrowserPlayTest, AGameSavedInTheBrowserResumesWhereItWasAfterAReload) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0] && saved.after[1]);
    LoadUntilFirstFrame(false);
    PlantFile(SAVE_FILE, saved.planted);
    LoadUntilFirstFrame(true);
    ASSERT_EQ(ReadFile(SAVE_FILE), saved.planted) << "IndexedDB lost the planted save";

    // The move after the saved ones, played in the page, gives the same save as headless.
    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    std::string written;
    {
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, "menu-with-a-saved-game");
        Shot("resumed");
        const double syncs = Syncs();
        Drag(twin.Cell(saved.next[0].Tile1Idx), twin.Cell(saved.next[0].Tile2Idx));
        const std::function<bool()> moveSynced = [&] {
            return MovesSaved() == saved.moves + 1 && Syncs() > syncs;
        };
        browser->WaitUntil(moveSynced, Seconds(30),
                           "the move in the save file, synced to IndexedDB");
        written = ReadFile(SAVE_FILE).value_or("");
        EXPECT_EQ(WithoutTime(written), saved.after[0]) << written;
        browser->Idle(Seconds(1));
        Shot("after-move");
    }

    // After a reload the page reads back what it wrote, and the game carries on from it: the
    // next move again gives the headless save.
    LoadUntilFirstFrame(true);
    Shot("after-reload");
    ASSERT_EQ(ReadFile(SAVE_FILE), written) << "the save read back from IndexedDB differs";
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu-after-the-reload");
    Drag(twin.Cell(saved.next[1].Tile1Idx), twin.Cell(saved.next[1].Tile2Idx));
    const std::function<bool()> moveSaved = [&] { return MovesSaved() == saved.moves + 2; };
    browser->WaitUntil(moveSaved, Seconds(30), "the resumed game's next move in the save file");
    const std::optional<std::string> resumed = ReadFile(SAVE_FILE);
    EXPECT_EQ(WithoutTime(resumed), saved.after[1]) << resumed.value_or("");
    browser->Idle(Seconds(1));
    Shot("after-resumed-move");
}

}  // namespace
}  // namespace kolbrisk::test
