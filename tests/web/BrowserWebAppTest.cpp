// The page as a web app on a phone: no store to send the player to, a returning player's tap that
// shows Play at once, links that open offline and say what they need, unchanged frames left
// undrawn, and what the page tells assistive technology and the home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>

#include "PageFixture.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

const DevToolsClient::Device PHONE{"phone-360x780", 360, 780, 3};
const std::string SHOWN = "JSON.parse(Module.UTF8ToString(Module._kolbrisk_shown_board()))";

class BrowserWebAppTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        browser->Emulate(PHONE);
    }

    nlohmann::json Shown() { return browser->Evaluate(SHOWN); }
    double GameSeconds() { return browser->Evaluate("Module.kolbriskGameSeconds").get<double>(); }

    // What the page's links would have opened since this was called.
    void SpyOnOpenedUrls() {
        browser->Evaluate(
            "window.opened = []; window.open = u => { window.opened.push(u); return null; }; 1");
    }
    std::vector<std::string> Opened() {
        return browser->Evaluate("window.opened").get<std::vector<std::string>>();
    }

    // The player's preferences with `key` set to `value`, for the next load.
    void PlantPreference(const std::string& key, int value) {
        const std::optional<std::string> text = ReadFile("/kolbrisk/prefs.json");
        nlohmann::json prefs = text ? nlohmann::json::parse(*text, nullptr, false)
                                    : nlohmann::json::object();
        ASSERT_TRUE(prefs.is_object());
        prefs[key] = value;
        PlantFile("/kolbrisk/prefs.json", prefs.dump());
    }

    void TapAt(engine::Vec2 screen) {
        const auto [x, y] = canvas.OnPage(screen);
        browser->TouchTap(x, y);
    }

    void WaitForOfflineCopy() {
        browser->WaitFor(
            "navigator.serviceWorker.controller !== null && "
            "navigator.serviceWorker.controller.state === 'activated'",
            Seconds(60), "the service worker to take the page");
    }
};

// A returning player's tap during the menu's arrival shows Play, ready, and starts nothing,
// whether Play was still hidden (0.5 s) or fading in (1.6 s); the next tap plays. From the fifth
// start on, with no store set as in the browser, no rating prompt comes over Play, and the about
// panel's lines open the policy and the mail, never a store.
TEST_F(BrowserWebAppTest, AReturningPlayersTapShowsPlayAndNothingSendsThemToAStore) {
    LoadUntilFirstFrame(false);
    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    const engine::Vec2 play = twin.PlayButton();
    const engine::Vec2 about = twin.MenuPoint("AboutButton");
    twin.TapMenu("AboutButton", 0.8);
    const engine::Vec2 policy = twin.MenuPoint("policy");
    const engine::Vec2 email = twin.MenuPoint("email");
    // Where a line above the policy would be: a store build's "More games".
    const engine::Vec2 above{policy.x, policy.y + (policy.y - email.y)};

    PlantPreference("times_run", 10);
    for (const double tapAt : {0.5, 1.6}) {
        SCOPED_TRACE(tapAt);
        LoadUntilFirstFrame(true);
        browser->WaitFor("Module.kolbriskGameSeconds >= " + std::to_string(tapAt), Seconds(10),
                         "the moment of the tap");
        ASSERT_LT(GameSeconds(), 1.9) << "the page was too slow to tap during the arrival";
        TapAt(play);
        browser->Idle(Seconds(1.2));
        Shot("after-tap-at-" + std::to_string(tapAt).substr(0, 3));
        EXPECT_FALSE(Shown().contains("screen")) << "the tap that showed Play started a game";
    }
    // Past the moment a rating prompt would have come over Play.
    SpyOnOpenedUrls();
    browser->WaitFor("Module.kolbriskGameSeconds >= 4", Seconds(10), "four seconds of menu");
    TapAt(play);
    browser->WaitFor("'screen' in " + SHOWN, Seconds(20), "the game after a tap on Play");
    Shot("game");

    LoadUntilFirstFrame(true);
    SpyOnOpenedUrls();
    browser->WaitFor("Module.kolbriskGameSeconds >= 2.5", Seconds(10), "the menu");
    TapAt(about);
    browser->Idle(Seconds(1));
    Shot("about");
    for (const engine::Vec2 line : {above, policy, email}) {
        TapAt(line);
        browser->Idle(Seconds(0.6));  // the links' shared lock
    }
    const std::vector<std::string> opened = Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0].find("/mobile_privacy_policy/kolbrisk"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[1].rfind("mailto:", 0), 0u) << opened[1];
}

// Offline with the services stopped, a challenge or watch link still opens the page from the
// service worker, and the menu says that the game it names needs a connection.
TEST_F(BrowserWebAppTest, OfflineALinkWithAQueryOpensThePageAndSaysWhatItNeeds) {
    LoadUntilFirstFrame(false);
    WaitForOfflineCopy();
    const std::string base = services->BaseUrl();
    services->Stop();
    browser->Call("Network.enable");
    browser->Call("Network.emulateNetworkConditions", {{"offline", true},
                                                       {"latency", 0},
                                                       {"downloadThroughput", -1},
                                                       {"uploadThroughput", -1}});
    const std::pair<const char*, const char*> links[] = {
        {"/?challenge=Zz9", "The challenge needs a connection"},
        {"/?watch=Zz9", "The replay needs a connection"},
    };
    for (const auto& [link, notice] : links) {
        SCOPED_TRACE(link);
        browser->Evaluate("window.kolbriskReloading = true");
        browser->Navigate(base + link);
        browser->WaitFor(
            "!window.kolbriskReloading && typeof Module === 'object' && "
            "Module.kolbriskFirstFrameMs > 0",
            Seconds(30), "the page from the worker's cache");
        browser->WaitFor(SHOWN + ".notice === " + nlohmann::json(notice).dump(), Seconds(20),
                         std::string("the menu to say \"") + notice + "\"");
        Shot(std::string(link).substr(2, 5));
    }
}

// The page draws a frame only when it differs from the last: a waiting board and the menu cost
// few redraws, and a move is drawn. The processor time of the whole browser at rest is printed
// for the record.
TEST_F(BrowserWebAppTest, UnchangedFramesAreNotDrawn) {
    const SavedGame saved = MakeSavedGame();
    ASSERT_TRUE(saved.after[0]);
    LoadUntilFirstFrame(false);
    PlantFile(SAVE_FILE, saved.planted);
    LoadUntilFirstFrame(true);
    const auto counts = [&] {
        const nlohmann::json n = browser->Evaluate("[Module.kolbriskFrames,"
                                                   " Module.kolbriskDrawnFrames]");
        return std::pair<double, double>{n[0].get<double>(), n[1].get<double>()};
    };
    // Frames run, frames drawn and the browser's processor seconds over `span`.
    const auto rest = [&](const char* where, double span) {
        const auto [frames0, drawn0] = counts();
        const double cpu0 = browser->CpuSeconds();
        browser->Idle(Seconds(span));
        const auto [frames1, drawn1] = counts();
        const double cpu = (browser->CpuSeconds() - cpu0) / span;
        std::cout << where << " at rest: " << frames1 - frames0 << " frames, " << drawn1 - drawn0
                  << " drawn, " << cpu * 100 << " % of a core (the whole browser)\n";
        RecordProperty(std::string(where) + "_cpu_percent", std::to_string(cpu * 100));
        return std::pair<double, double>{frames1 - frames0, drawn1 - drawn0};
    };
    browser->Idle(Seconds(4));
    const auto [menuFrames, menuDrawn] = rest("menu", 10);
    EXPECT_GT(menuFrames, 100);
    // Play's pulse moves it every few frames; the rest of the menu is still.
    EXPECT_LT(menuDrawn, menuFrames);

    TempFolder twinData;
    MirrorPlayerFiles(twinData);
    HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
    PressPlay(twin, "menu", true);
    browser->Idle(Seconds(2));
    const auto [boardFrames, boardDrawn] = rest("board", 10);
    EXPECT_GT(boardFrames, 100);
    EXPECT_LT(boardDrawn, boardFrames / 10) << "a waiting board is redrawn";

    const double drawnBefore = counts().second;
    Drag(twin.Cell(saved.next[0].Tile1Idx), twin.Cell(saved.next[0].Tile2Idx), true);
    browser->WaitUntil([&] { return MovesSaved() == saved.moves + 1; }, Seconds(30),
                       "the move in the save file");
    browser->Idle(Seconds(1));
    EXPECT_GT(counts().second - drawnBefore, 20) << "the move's animation was not drawn";
    Shot("after-move");
}

// On a slow phone's network (562 ms round trip, 1.47 Mbit/s down, 675 kbit/s up, a 4 times
// slower processor, as the common audit tools model a slow 4G phone) the page shows its loading
// screen from its first paint, with a bar that moves as the files come and fills before the
// game's first frame replaces it; the wasm and the data, asked for by the page's preloads, come
// over the wire once each. The first paint, the first game frame and the bytes are printed for
// the record.
TEST_F(BrowserWebAppTest, OnASlowNetworkTheLoadingScreenShowsAtOnceAndEachFileComesOnce) {
    browser->Call("Network.enable");
    browser->Call("Network.emulateNetworkConditions", {{"offline", false},
                                                       {"latency", 562.5},
                                                       {"downloadThroughput", 1474560 / 8},
                                                       {"uploadThroughput", 675840 / 8}});
    browser->Call("Emulation.setCPUThrottlingRate", {{"rate", 4}});
    browser->Navigate(services->BaseUrl() + "/");
    std::vector<int> progress;
    bool shotTaken = false;
    browser->WaitUntil(
        [&] {
            const nlohmann::json now = browser->Evaluate(
                "(() => { const l = document.getElementById('loading');"
                " return l ? Number(l.getAttribute('aria-valuenow')) : -1; })()");
            if (now.is_number() && now.get<int>() >= 0) {
                progress.push_back(now.get<int>());
                if (progress.back() > 0 && progress.back() < 100 && !shotTaken) {
                    Shot("loading");
                    shotTaken = true;
                }
            }
            return browser->Evaluate("typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0")
                .get<bool>();
        },
        Seconds(60), "the game's first frame on a slow network");
    const nlohmann::json timing = browser->Evaluate(
        "({paint: (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime,"
        " frame: Module.kolbriskFirstFrameMs,"
        " bytes: performance.getEntriesByType('navigation').concat("
        "   performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0),"
        " loading: !!document.getElementById('loading'),"
        " asked: performance.getEntriesByType('resource').map(e => new URL(e.name).pathname)})");
    std::cout << "slow 4G, 4x slower processor: first paint " << timing["paint"]
              << " ms, first game frame " << timing["frame"] << " ms, " << timing["bytes"]
              << " bytes\n";
    RecordProperty("slow4g_first_paint_ms", timing["paint"].dump());
    RecordProperty("slow4g_first_frame_ms", timing["frame"].dump());
    RecordProperty("slow4g_bytes", timing["bytes"].dump());
    EXPECT_FALSE(timing["loading"].get<bool>()) << "the loading screen outlived the first frame";
    ASSERT_FALSE(progress.empty()) << "no loading screen before the first frame";
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](int p) { return p > 0 && p < 100; }))
        << "the bar never stood between empty and full";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "the bar went back";
    // Every file once: a preload the loader does not take up is a second download.
    std::map<std::string, int> asked;
    for (const nlohmann::json& path : timing["asked"]) {
        ++asked[path.get<std::string>()];
    }
    for (const std::string& name : HashedPageFiles()) {
        if (name.rfind("kolbrisk.", 0) == 0) {
            EXPECT_EQ(asked["/" + name], 1) << name;
        }
    }
}

// The game's sound goes through the page's audio worklet, which plays what the game posts (a tap
// on Play clicks); a browser without audio worklets gets SDL's own device instead, and plays.
TEST_F(BrowserWebAppTest, TheSoundPlaysThroughAWorkletOrWithoutOneThroughSdl) {
    const struct {
        const char* name;
        const char* before;  // run before the page's scripts
    } browsers[] = {
        {"worklet", ""},
        {"no-worklet", "delete BaseAudioContext.prototype.audioWorklet;"},
    };
    for (const auto& b : browsers) {
        SCOPED_TRACE(b.name);
        NewBrowser(b.name);
        browser->Emulate(PHONE);
        browser->Call("Page.enable");
        browser->Call("Page.addScriptToEvaluateOnNewDocument", {{"source", b.before}});
        LoadUntilFirstFrame(false);
        TempFolder twinData;
        MirrorPlayerFiles(twinData);
        HeadlessTwin twin(canvas.width, canvas.height, twinServices.BaseUrl(), twinData.Path());
        TapAt(twin.PlayButton());
        browser->Idle(Seconds(1.5));
        const nlohmann::json sound = browser->Evaluate(
            "({worklet: !!Module.kolbriskSound,"
            " state: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state"
            "   : 'none'})");
        EXPECT_EQ(sound["state"], "running");
        if (std::string(b.name) == "worklet") {
            ASSERT_TRUE(sound["worklet"].get<bool>());
            const double loudest =
                browser
                    ->Evaluate("new Promise(done => { const port = Module.kolbriskSound.node.port;"
                               " port.onmessage = e => done(e.data.loudest);"
                               " port.postMessage('report'); })")
                    .get<double>();
            EXPECT_GT(loudest, 0.01) << "the worklet played only silence";
        } else {
            EXPECT_FALSE(sound["worklet"].get<bool>());
        }
    }
}

// A screen reader names the game's canvas rather than announcing an unnamed element.
TEST_F(BrowserWebAppTest, TheCanvasHasAnAccessibleName) {
    LoadUntilFirstFrame(false);
    browser->Call("Accessibility.enable");
    const nlohmann::json tree = browser->Call("Accessibility.getFullAXTree");
    std::string name;
    for (const nlohmann::json& node : tree["nodes"]) {
        if (node.contains("role") && node["role"].value("value", "") == "application" &&
            node.contains("name")) {
            name = node["name"].value("value", "");
        }
    }
    EXPECT_NE(name.find("Kolbrisk"), std::string::npos) << "no named application on the page";
}

}  // namespace
}  // namespace kolbrisk::test
