// The page as a phone holds it: played with a finger on phone and tablet viewports in Chromium's
// device emulation with a notch's safe-area insets, light on the wire and lighter on a return
// visit, installable, playing offline from its service worker, taking a new build whole or not
// at all, and running no frames while hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "PageFixture.h"
#include "scenes/HeadlessGame.h"
#include "services/store/SqliteStore.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

struct Phone {
    DevToolsClient::Device device;
    // Safe-area insets in CSS pixels: top, right, bottom, left.
    double insets[4];
};

const Phone PHONES[] = {
    {{"phone-360x780", 360, 780, 3}, {44, 0, 34, 0}},
    {{"phone-412x915", 412, 915, 2.6}, {32, 0, 24, 0}},
    {{"tablet-landscape", 1180, 820, 2}, {24, 30, 20, 30}},
};

// The bytes goals for a phone's network, in decimal kilobytes as the page's sizes are given.
constexpr double FIRST_VISIT_BYTES = 600 * 1000;
constexpr double RETURN_VISIT_BYTES = 50 * 1000;

const std::string TUTORIAL_SWAPPED = "n=tutorial_swapped&p1=turn&pv1=1";

class BrowserPhoneTest : public PageFixture {
protected:
    void Emulate(const Phone& phone) {
        browser->Emulate(phone.device);
        browser->Call("Emulation.setSafeAreaInsetsOverride", {{"insets",
                                                               {{"top", phone.insets[0]},
                                                                {"right", phone.insets[1]},
                                                                {"bottom", phone.insets[2]},
                                                                {"left", phone.insets[3]}}}});
    }

    // The service worker controls the page and holds the build the page runs.
    void WaitForOfflineCopy() {
        browser->WaitFor(
            "navigator.serviceWorker.controller !== null && "
            "navigator.serviceWorker.controller.state === 'activated'",
            Seconds(60), "the service worker to take the page");
    }

    // The paths the page's caches hold, one set per cache.
    std::vector<std::set<std::string>> CachedPaths() {
        const nlohmann::json caches = browser->Evaluate(
            "(async () => { const all = []; for (const name of await caches.keys()) {"
            " const c = await caches.open(name);"
            " all.push((await c.keys()).map(r => new URL(r.url).pathname)); } return all; })()");
        std::vector<std::set<std::string>> out;
        for (const nlohmann::json& cache : caches) {
            out.emplace_back(cache.begin(), cache.end());
        }
        return out;
    }

    void SetOffline(bool offline) {
        browser->Call("Network.enable");
        browser->Call("Network.emulateNetworkConditions", {{"offline", offline},
                                                           {"latency", 0},
                                                           {"downloadThroughput", -1},
                                                           {"uploadThroughput", -1}});
    }
};

// Nothing of the page under a notch: the title and the canvas, and so the board inside it, keep
// to the safe area; with a finger the Play button, the tutorial's first drag and its report to
// the services work on each device. On the first phone also a tap that is no drag, and a second
// finger landing mid-drag, which must neither move tiles nor spoil the drag.
TEST_F(BrowserPhoneTest, AFingerPlaysTheTutorialsFirstMoveOnEachDevice) {
    int64_t swaps = 0;
    for (const Phone& phone : PHONES) {
        const std::string name = phone.device.name;
        SCOPED_TRACE(name);
        NewBrowser(name);
        Emulate(phone);
        const double firstFrameMs = LoadUntilFirstFrame(false);
        std::cout << name << ": first frame " << firstFrameMs << " ms, canvas " << canvas.width
                  << " x " << canvas.height << " pixels\n";

        const double top = phone.insets[0];
        const double right = phone.device.width - phone.insets[1];
        const double bottom = phone.device.height - phone.insets[2];
        const double left = phone.insets[3];
        // The override reached the page's CSS, or the boxes below prove nothing.
        EXPECT_EQ(
            browser->Evaluate("getComputedStyle(document.body).paddingTop").get<std::string>(),
            std::to_string(static_cast<int>(top)) + "px");
        TempFolder twinData;
        MirrorPlayerFiles(twinData);
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, name + "-menu", true);
        Shot(name + "-tutorial");
        // The board exists once a game is on screen.
        const auto [lowerLeft, upperRight] = twin.Board();
        const auto [boardLeft, boardBottom] = canvas.OnPage(lowerLeft);
        const auto [boardRight, boardTop] = canvas.OnPage(upperRight);
        const std::optional<std::array<double, 4>> title = Box("title");
        ASSERT_TRUE(title);
        const std::array<double, 4> canvasBox = {
            canvas.left, canvas.top, canvas.left + canvas.cssWidth, canvas.top + canvas.cssHeight};
        const std::array<double, 4> boardBox = {boardLeft, boardTop, boardRight, boardBottom};
        for (const auto& [what, box] : {std::pair{"title", *title}, std::pair{"canvas", canvasBox},
                                        std::pair{"board", boardBox}}) {
            SCOPED_TRACE(what);
            EXPECT_GE(box[0], left - 0.5);
            EXPECT_GE(box[1], top - 0.5);
            EXPECT_LE(box[2], right + 0.5);
            EXPECT_LE(box[3], bottom + 0.5);
        }
        EXPECT_GT(canvas.height, canvas.width) << "the canvas is not phone-shaped (portrait)";
        // Pixels of the screen, not CSS pixels blown up.
        EXPECT_NEAR(canvas.width, canvas.cssWidth * phone.device.scale, 1.0);

        const auto [from, to] = twin.TutorialMove();
        const auto [x1, y1] = canvas.OnPage(from);
        const auto [x2, y2] = canvas.OnPage(to);
        if (&phone == &PHONES[0]) {
            browser->TouchTap(x1, y1);
            browser->Idle(Seconds(1.5));
            EXPECT_EQ(StoredEvents(TUTORIAL_SWAPPED), swaps) << "a tap moved a tile";
            // The first finger drags; the second lands halfway and lifts after the first. DevTools
            // lifts a finger by leaving it out of the next event's points.
            using F = DevToolsClient;
            const double mx = (x1 + x2) / 2;
            const double my = (y1 + y2) / 2;
            const nlohmann::json second = F::Finger(20, phone.device.height - 80, 2);
            browser->Touch("touchStart", {F::Finger(x1, y1, 1)});
            browser->Touch("touchMove", {F::Finger(mx, my, 1)});
            browser->Touch("touchStart", {F::Finger(mx, my, 1), second});
            browser->Touch("touchMove", {F::Finger(x2, y2, 1), second});
            browser->Touch("touchMove", {second});
            browser->Touch("touchEnd", {});
        } else {
            browser->TouchDrag(x1, y1, x2, y2);
        }
        ++swaps;
        browser->WaitUntil([&] { return StoredEvents(TUTORIAL_SWAPPED) >= swaps; }, Seconds(30),
                           "the services to receive the tutorial's first swap");
        browser->Idle(Seconds(1));
        EXPECT_EQ(StoredEvents(TUTORIAL_SWAPPED), swaps) << "one drag swapped twice";
        Shot(name + "-after-move");
    }
}

// A saved game's next move, dragged with a finger on a phone, gives the same save as the game
// played headless. Before it, the browser's back gesture reaches the game as its back key, which
// opens the game's menu, and a second one closes it again.
TEST_F(BrowserPhoneTest, AFingerPlaysASavedGamesNextMoveAndBackOpensTheMenu) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0]);
    Emulate(PHONES[1]);
    LoadUntilFirstFrame(false);
    PlantFile(SAVE_FILE, saved.planted);
    LoadUntilFirstFrame(true);
    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu", true);
    const engine::Vec2 from = twin.Cell(saved.next[0].Tile1Idx);
    const engine::Vec2 to = twin.Cell(saved.next[0].Tile2Idx);

    browser->Evaluate(
        "window.backKeys = 0; addEventListener('keydown',"
        " e => { if (e.code === 'Escape') ++window.backKeys; }); true");
    for (int back = 1; back <= 2; ++back) {
        browser->Evaluate("history.back(); true");
        browser->Idle(Seconds(1.5));
        EXPECT_EQ(browser->Evaluate("window.backKeys"), back);
        if (back == 1) {
            Shot("back-menu");
        }
    }

    Drag(from, to, true);
    browser->WaitUntil([&] { return MovesSaved() == saved.moves + 1; }, Seconds(30),
                       "the move in the save file");
    EXPECT_EQ(WithoutTime(ReadFile(SAVE_FILE)), saved.after[0]);
    Shot("after-move");
}

// The bytes a phone downloads: a first visit within the budget, a return visit with nothing
// changed almost nothing; and the first frame on a 4 times slower processor, for the record.
// The page is installable: its manifest names it, is portrait, and its icons are real images of
// the sizes it claims.
TEST_F(BrowserPhoneTest, AFirstVisitIsLightAndAReturnVisitAlmostFree) {
    Emulate(PHONES[0]);
    browser->Call("Emulation.setCPUThrottlingRate", {{"rate", 4}});
    const double firstFrameMs = LoadUntilFirstFrame(false);
    WaitForOfflineCopy();
    const double first = PageTransferredBytes();
    const double workerBefore = WorkerTransferredBytes();
    ASSERT_GE(workerBefore, 0) << "the service worker did not answer";
    const double returnFrameMs = LoadUntilFirstFrame(true, false);
    const double workerAfter = WorkerTransferredBytes();
    ASSERT_GE(workerAfter, 0) << "the service worker did not answer";
    // A worker restarted in between counts from zero.
    const double workerReturn =
        workerAfter >= workerBefore ? workerAfter - workerBefore : workerAfter;
    const double again = PageTransferredBytes() + workerReturn;
    RecordProperty("first_frame_ms_cpu4", std::to_string(firstFrameMs));
    RecordProperty("first_visit_bytes", std::to_string(first + workerBefore));
    RecordProperty("return_visit_bytes", std::to_string(again));
    std::cout << "4x slower processor: first frame " << firstFrameMs << " ms, on a return visit "
              << returnFrameMs << " ms; first visit " << first << " + " << workerBefore
              << " bytes (page + service worker), return visit " << again << " bytes\n";
    EXPECT_LE(first + workerBefore, FIRST_VISIT_BYTES);
    EXPECT_LT(again, RETURN_VISIT_BYTES);

    // The wasm's own work per frame over the menu's animations, for comparing builds.
    const auto work = [&] {
        return browser->Evaluate("[Module.kolbriskFrameWorkMs, Module.kolbriskFrames]");
    };
    const nlohmann::json before = work();
    browser->Idle(Seconds(4));
    const nlohmann::json after = work();
    const double perFrame = (after[0].get<double>() - before[0].get<double>()) /
                            (after[1].get<double>() - before[1].get<double>());
    RecordProperty("frame_work_ms_cpu4", std::to_string(perFrame));
    std::cout << "4x slower processor: " << perFrame << " ms of the game's work per frame\n";

    const nlohmann::json manifest = browser->Evaluate(
        "(async () => { const m = await (await fetch('/manifest.webmanifest')).json();"
        " const icons = [];"
        " for (const icon of m.icons) { const b = await createImageBitmap("
        "   await (await fetch(icon.src)).blob());"
        "   icons.push({sizes: icon.sizes, real: b.width + 'x' + b.height}); }"
        " return {name: m.name, orientation: m.orientation, display: m.display,"
        "   theme: m.theme_color, icons: icons,"
        "   linked: !!document.querySelector('link[rel=manifest]')}; })()");
    EXPECT_EQ(manifest["name"], "Kolbrisk");
    EXPECT_EQ(manifest["orientation"], "portrait");
    EXPECT_EQ(manifest["display"], "standalone");
    EXPECT_TRUE(manifest["linked"].get<bool>());
    std::set<std::string> sizes;
    for (const nlohmann::json& icon : manifest["icons"]) {
        EXPECT_EQ(icon["sizes"], icon["real"]);
        sizes.insert(icon["real"].get<std::string>());
    }
    EXPECT_EQ(sizes, (std::set<std::string>{"192x192", "512x512"}));
}

// Offline with the services stopped, the page starts from its service worker, plays a move,
// saves it and resumes it after another reload. The worker keeps the page's files only: no
// route of the services is in its cache.
TEST_F(BrowserPhoneTest, OfflineThePagePlaysSavesAndResumes) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0]);
    Emulate(PHONES[0]);
    LoadUntilFirstFrame(false);
    WaitForOfflineCopy();
    PlantFile(SAVE_FILE, saved.planted);
    const std::vector<std::set<std::string>> cached = CachedPaths();
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0],
              (std::set<std::string>{"/", "/kolbrisk.js", "/kolbrisk.wasm", "/kolbrisk.data",
                                     "/manifest.webmanifest", "/icon-192.png", "/icon-512.png"}));

    services->Stop();
    SetOffline(true);
    LoadUntilFirstFrame(true, false);
    Shot("offline-menu");
    EXPECT_EQ(ReadFile(SAVE_FILE), saved.planted);
    // The services' routes are the network's: offline they fail, no copy answers.
    EXPECT_EQ(browser->Evaluate("fetch('/isg').then(() => 'answered', () => 'failed')"), "failed");

    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    std::string written;
    {
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, "offline-resumed", true);
        const double syncs = Syncs();
        Drag(twin.Cell(saved.next[0].Tile1Idx), twin.Cell(saved.next[0].Tile2Idx), true);
        browser->WaitUntil([&] { return MovesSaved() == saved.moves + 1 && Syncs() > syncs; },
                           Seconds(30), "the offline move in the save file, synced");
        written = ReadFile(SAVE_FILE).value_or("");
        EXPECT_EQ(WithoutTime(written), saved.after[0]);
    }
    LoadUntilFirstFrame(true, false);
    Shot("offline-after-reload");
    EXPECT_EQ(ReadFile(SAVE_FILE), written);
}

// A game one move from its end, as the save file holds it, and that move.
struct LastMove {
    std::string planted;
    core::TurnData move;
};

LastMove MakeLastMove() {
    const PlayedGame& played = SelfPlayedGames(1).front();
    TempFolder folder;
    scenes::HeadlessGame game({}, folder.Path(), true);
    game.NewGame(played.seed);
    for (size_t i = 0; i + 1 < played.moves.size(); ++i) {
        if (game.Play(played.moves[i].Tile1Idx, played.moves[i].Tile2Idx)) {
            throw std::runtime_error("the self-played game does not replay");
        }
    }
    return {folder.Contents("gamesave.json"), played.moves.back()};
}

// A game finished offline is not lost: its submission waits in the page's storage through a
// reload and a new game, and reaches the score service, once, when the service is back.
TEST_F(BrowserPhoneTest, AGameFinishedOfflineReachesTheServiceOnceItIsBack) {
    const LastMove last = MakeLastMove();
    Emulate(PHONES[0]);
    LoadUntilFirstFrame(false);
    WaitForOfflineCopy();
    PlantFile(SAVE_FILE, last.planted);
    const std::string base = services->BaseUrl();
    const std::string port = base.substr(base.rfind(':') + 1);
    services->Stop();
    SetOffline(true);
    LoadUntilFirstFrame(true, false);

    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    const char* const PENDING = "/kolbrisk/pendingscores.json";
    {
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, "offline-last-move", true);
        Drag(twin.Cell(last.move.Tile1Idx), twin.Cell(last.move.Tile2Idx), true);
    }
    browser->WaitUntil([&] { return ReadFile(PENDING).has_value(); }, Seconds(60),
                       "the unanswered submission in the page's storage");
    Shot("offline-game-over");
    const std::optional<std::string> pending = ReadFile(PENDING);
    LoadUntilFirstFrame(true, false);
    EXPECT_EQ(ReadFile(PENDING), pending) << "the reload lost the unsent game";
    MirrorPlayerFiles(twinData);
    {
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        PressPlay(twin, "offline-new-game", true);
    }

    // The services come back on the same origin, with the same store.
    services.reset();
    services.emplace((folder.Path() / "services").string(),
                     std::vector<std::string>{"--web-dir", PAGE.string(), "--port", port});
    ASSERT_EQ(services->BaseUrl(), base);
    SetOffline(false);
    const auto stored = [&] {
        std::string error;
        auto store = services::SqliteStore::Open(
            folder.Path() / "services" / "kolbrisk-services.sqlite", error);
        return store ? store->CountScores().value_or(-1) : -1;
    };
    browser->WaitUntil([&] { return stored() == 1; }, Seconds(60),
                       "the offline game stored by the score service");
    browser->WaitUntil([&] { return !ReadFile(PENDING); }, Seconds(30),
                       "the sent game gone from the page's storage");
    // Nothing sends it again.
    browser->Idle(Seconds(12));
    EXPECT_EQ(stored(), 1);
}

// A new build reaches the page whole: once the worker has fetched it and found every file of
// that build, the next load runs it. A build caught half written (its worker names files other
// than those served) is refused, and the old build keeps running.
TEST_F(BrowserPhoneTest, ANewBuildIsTakenWholeOrNotAtAll) {
    const std::filesystem::path page = folder.Path() / "page";
    std::filesystem::copy(PAGE, page);
    services.reset();
    services.emplace((folder.Path() / "services").string(),
                     std::vector<std::string>{"--web-dir", page.string()});
    ASSERT_FALSE(services->BaseUrl().empty());
    const auto rebuild = [&](const std::string& marker) {
        std::ifstream in(PAGE / "index.html");
        std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        html.replace(html.find("<title>"), 7,
                     "<meta name=\"build\" content=\"" + marker + "\"><title>");
        std::ofstream(page / "index.html") << html;
        const std::string stamp = "cmake -DPAGE=" + page.string() +
                                  " -DTEMPLATE=" KOLBRISK_SOURCE_DIR
                                  "/web/sw.js -P " KOLBRISK_SOURCE_DIR
                                  "/cmake/WebPageVersion.cmake";
        ASSERT_EQ(std::system(stamp.c_str()), 0);
    };
    const auto build = [&] {
        return browser
            ->Evaluate("(document.querySelector('meta[name=build]') || {content: 'first'}).content")
            .get<std::string>();
    };
    Emulate(PHONES[0]);
    LoadUntilFirstFrame(false);
    WaitForOfflineCopy();

    // Half written: the worker is the second build's, the page's files are still the first's.
    rebuild("second");
    std::ofstream(page / "index.html") << "<!doctype html><title>half</title>";
    for (int load = 0; load < 2; ++load) {
        LoadUntilFirstFrame(true, false);
        EXPECT_EQ(build(), "first");
    }

    rebuild("second");
    // The load that finds the new worker still runs the old build, whole; the worker takes the
    // new one meanwhile, and the load after runs that.
    LoadUntilFirstFrame(true, false);
    browser->WaitFor("caches.keys().then(k => k.length === 1 && k[0] !== '" +
                         browser->Evaluate("caches.keys().then(k => k[0])").get<std::string>() +
                         "')",
                     Seconds(60), "the second build in the worker's cache");
    LoadUntilFirstFrame(true, false);
    EXPECT_EQ(build(), "second");
    Shot("second-build");
}

// A hidden page runs no frames and its clocks stand still: shown again, the game carries on
// from where it was, and its sound comes back with it.
TEST_F(BrowserPhoneTest, AHiddenPageRunsNoFrames) {
    Emulate(PHONES[0]);
    LoadUntilFirstFrame(false);
    // A touch lets the page start its sound.
    browser->TouchTap(5, PHONES[0].device.height - 5);
    browser->Idle(Seconds(1));
    const auto visibility = [&](const char* state) {
        browser->Evaluate(std::string("Object.defineProperty(document, 'visibilityState',"
                                      " {value: '") +
                          state +
                          "', configurable: true});"
                          " document.dispatchEvent(new Event('visibilitychange')); true");
    };
    const auto clocks = [&] {
        return browser->Evaluate(
            "({frames: Module.kolbriskFrames, game: Module.kolbriskGameSeconds,"
            " real: Module.kolbriskRealSeconds,"
            " audio: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state"
            " : 'none'})");
    };
    visibility("hidden");
    browser->Idle(Seconds(0.5));
    const nlohmann::json hidden = clocks();
    browser->Idle(Seconds(3));
    const nlohmann::json stillHidden = clocks();
    EXPECT_EQ(stillHidden["frames"], hidden["frames"]);
    EXPECT_EQ(stillHidden["game"], hidden["game"]);
    visibility("visible");
    browser->Idle(Seconds(1));
    const nlohmann::json shown = clocks();
    EXPECT_GT(shown["frames"].get<double>(), hidden["frames"].get<double>());
    // One second of showing, give or take a frame's slack, not the three seconds hidden.
    const double realGone = shown["real"].get<double>() - hidden["real"].get<double>();
    EXPECT_GT(realGone, 0.2);
    EXPECT_LT(realGone, 1.6);
    EXPECT_LT(shown["game"].get<double>() - hidden["game"].get<double>(), 1.6);
    if (hidden["audio"] != "none") {
        EXPECT_EQ(hidden["audio"], "suspended");
        EXPECT_EQ(shown["audio"], "running");
    }
    std::cout << "sound device: " << hidden["audio"] << " while hidden, " << shown["audio"]
              << " when shown\n";
}

}  // namespace
}  // namespace kolbrisk::test
