#include "PageFixture.h"

#include <sqlite3.h>

#include <iostream>

#include "game/GameSaveFileSerializer.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::test {

namespace {

using Seconds = DevToolsClient::Seconds;

const char* const PAGE_FILES[] = {"index.html",           "kolbrisk.js", "kolbrisk.wasm",
                                  "kolbrisk.data",        "sw.js",       "icon-192.png",
                                  "manifest.webmanifest", "icon-512.png"};
// The wasm start under the software WebGL renderer takes seconds; a minute or more is a fault.
constexpr Seconds START_LIMIT{120};
// How long the page may take, beyond the twin's game time, to be ready for a move: a slow
// machine's software WebGL may fall a few frames behind.
constexpr Seconds SLOWER_THAN_TWIN{4};

// Each missing name comes with a space before it, ready for SetUp's message; empty means that all
// are there.
std::string MissingPageFiles() {
    std::string missing;
    for (const char* name : PAGE_FILES) {
        if (!std::filesystem::is_regular_file(PAGE / name)) {
            missing += std::string(" ") + name;
        }
    }
    return missing;
}

}  // namespace

std::optional<core::GameSave> WithoutTime(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::optional<core::GameSave> save = game::GameSaveFileSerializer::Deserialize(*text);
    if (save) {
        save->TimeSeconds = 0;
    }
    return save;
}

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
        const core::TurnData& move = played.moves[saved.moves++];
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

// A failed ASSERT leaves SetUp at once and the test's body does not run, but TearDown still does,
// perhaps without a browser.
void PageFixture::SetUp() {
    const std::string missing = MissingPageFiles();
    ASSERT_TRUE(missing.empty()) << "The web build's page is not in " << PAGE.string()
                                 << " (missing:" << missing << "): run `make web` first";
    ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0) << "chromium is not installed";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    shots = std::filesystem::path(KOLBRISK_WEB_SHOTS) / test->name();
    // Pictures of an earlier run are removed, so what lies in the folder afterwards is this run's.
    std::filesystem::remove_all(shots);
    services.emplace((folder.Path() / "services").string(),
                     std::vector<std::string>{"--web-dir", PAGE.string()});
    ASSERT_FALSE(services->BaseUrl().empty()) << "kolbrisk-services did not start";
    NewBrowser("browser");
}

void PageFixture::TearDown() {
    if (HasFailure() && browser) {
        // The picture is only an aid: if the browser can no longer give one, the test's own
        // failure must still be what is reported.
        try {
            Shot("at-failure");
        } catch (const std::exception&) {
        }
    }
    if (!shotsTaken.empty()) {
        std::cout << "screenshots:" << shotsTaken << " in " << shots.string() << "\n";
    }
}

void PageFixture::NewBrowser(const std::string& profile, const std::vector<std::string>& flags) {
    // The old browser is closed before the new one opens, as both may use the same profile. A
    // repeated name hands over the old folder with what it holds; a new name starts with an empty
    // one.
    browser.reset();
    std::filesystem::create_directories(folder.Path() / profile);
    browser.emplace(folder.Path() / profile, VIEW_WIDTH, VIEW_HEIGHT, flags);
}

// Returns the page's own figure for its first frame, in milliseconds. bypassCaches matters only
// for a reload.
double PageFixture::LoadUntilFirstFrame(bool reload, bool bypassCaches) {
    if (reload) {
        // The old page's values must not pass for the new one's.
        browser->Evaluate("window.kolbriskReloading = true");
        browser->Reload(bypassCaches);
    } else {
        browser->Navigate(services->BaseUrl() + "/");
    }
    // The mark set before a reload is gone once the new window is there; on a plain load it was
    // never set.
    browser->WaitFor(
        "!window.kolbriskReloading && typeof Module === 'object' && "
        "Module.kolbriskFirstFrameMs > 0",
        START_LIMIT, "the game's first frame");
    canvas = ReadCanvas();
    return browser->Evaluate("Module.kolbriskFirstFrameMs").get<double>();
}

// Takes both the canvas's box in CSS pixels and its size in drawn pixels. They differ when the
// pixel ratio is not 1: a box 400 wide may have 800 drawn pixels.
Canvas PageFixture::ReadCanvas() {
    const std::optional<std::array<double, 4>> box = Box("canvas");
    if (!box) {
        browser->Fail("the page has no <canvas id=\"canvas\">");
    }
    const nlohmann::json size = browser->Evaluate(
        "(() => { const c = document.getElementById('canvas');"
        " return {width: c.width, height: c.height}; })()");
    const auto [left, top, right, bottom] = *box;
    return {left, top, right - left, bottom - top, size["width"], size["height"]};
}

// Gives left, top, right and bottom in CSS pixels of the viewport, or nullopt without such an
// element. The id is pasted between single quotes, so it must contain none.
std::optional<std::array<double, 4>> PageFixture::Box(const std::string& id) {
    const nlohmann::json r =
        browser->Evaluate("(() => { const e = document.getElementById('" + id +
                          "'); if (!e) return null; const r = e.getBoundingClientRect();"
                          " return [r.left, r.top, r.right, r.bottom]; })()");
    if (r.is_null()) {
        return std::nullopt;
    }
    return std::array<double, 4>{r[0], r[1], r[2], r[3]};
}

// A read that fails in the page becomes null and then nullopt, while an empty file gives an empty
// string.
std::optional<std::string> PageFixture::ReadFile(const std::string& path) {
    const nlohmann::json text =
        browser->Evaluate("(() => { try { return Module.FS.readFile('" + path +
                          "', {encoding: 'utf8'}); } catch (e) { return null; } })()");
    return text.is_string() ? std::optional<std::string>(text.get<std::string>()) : std::nullopt;
}

int PageFixture::MovesSaved() {
    const std::optional<core::GameSave> save = WithoutTime(ReadFile(SAVE_FILE));
    return save ? static_cast<int>(save->TurnsData.size()) : -1;
}

double PageFixture::Syncs() {
    return browser->Evaluate("Module.kolbriskSyncs").get<double>();
}

void PageFixture::MirrorPlayerFiles(const TempFolder& twinData) {
    for (const char* name : {"gamesave.json", "prefs.json"}) {
        // The old copy goes first, so that a file the page lacks is also absent for the twin
        // instead of left over from before.
        std::filesystem::remove(twinData.Path() / name);
        if (const std::optional<std::string> text = ReadFile(std::string("/kolbrisk/") + name)) {
            twinData.Put(name, *text);
        }
    }
}

void PageFixture::PlantFile(const std::string& path, const std::string& text) {
    // Dumped as JSON, the text becomes a JavaScript string with its quotes and line breaks
    // escaped. syncfs(false) copies the files from memory to the browser's storage, and is awaited
    // because a reload before its end could lose the file.
    browser->Evaluate("(async () => { Module.FS.writeFile('" + path + "', " +
                      nlohmann::json(text).dump() +
                      "); await new Promise((done, fail) => Module.FS.syncfs(false,"
                      " e => e ? fail(e) : done())); return true; })()");
}

void PageFixture::PressPlay(HeadlessTwin& twin, const std::string& menuShot, bool touch) {
    const auto [x, y] = canvas.OnPage(twin.PlayButton());
    // The page's menu plays the same slide-in the twin waited for.
    browser->Idle(Seconds(2));
    Shot(menuShot);
    touch ? browser->TouchTap(x, y) : browser->Tap(x, y);
    // The twin's PressPlay runs in real time before Idle begins, and the page goes on meanwhile.
    // If the twin reports 3 s, the page gets that run and then 3 + 4 = 7 s more.
    browser->Idle(Seconds(twin.PressPlay()) + SLOWER_THAN_TWIN);
}

// Both points are the twin's screen pixels with the origin at the lower left; the canvas as last
// read places them on the page.
void PageFixture::Drag(engine::Vec2 from, engine::Vec2 to, bool touch) {
    const auto [x1, y1] = canvas.OnPage(from);
    const auto [x2, y2] = canvas.OnPage(to);
    touch ? browser->TouchDrag(x1, y1, x2, y2) : browser->Drag(x1, y1, x2, y2);
}

void PageFixture::Shot(const std::string& stage) {
    browser->Screenshot(shots / (stage + ".png"));
    // Noted only after the picture was taken, so TearDown lists no file that failed.
    shotsTaken += " " + stage + ".png";
}

// -1 means that the database could not be read, and 0 that no event matched. The fragment is
// sought literally, so % and _ are no wildcards.
int64_t PageFixture::StoredEvents(const std::string& fragment) const {
    sqlite3* db = nullptr;
    int64_t count = -1;
    const std::string file = (folder.Path() / "services" / "kolbrisk-services.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The services may be writing at this moment; a locked database is tried again for up to a
        // second.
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
    // Closed even when opening failed, because SQLite usually hands out a handle then too.
    sqlite3_close(db);
    return count;
}

// The document has its own navigation entry and is not among the resources, so both lists are
// added. What comes from the HTTP cache counts as 0.
double PageFixture::PageTransferredBytes() {
    return browser
        ->Evaluate(
            "performance.getEntriesByType('navigation').concat("
            "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)")
        .get<double>();
}

// 0 means that no service worker controls the page, and -1 that it gave no answer within 5
// seconds. The listener is in place before the question is sent; whichever of answer and timer
// comes second changes nothing, as a promise settles once.
double PageFixture::WorkerTransferredBytes() {
    return browser
        ->Evaluate(
            "(async () => { const c = navigator.serviceWorker && "
            "navigator.serviceWorker.controller;"
            " if (!c) return 0; return await new Promise(done => {"
            " navigator.serviceWorker.addEventListener('message',"
            " e => done(e.data.transferred), {once: true});"
            " c.postMessage('kolbrisk-transferred'); setTimeout(() => done(-1), 5000); }); })()")
        .get<double>();
}

}  // namespace kolbrisk::test
