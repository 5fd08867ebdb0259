// The browser driver against a tiny page of four files with the web build's names, served by the
// services program: the viewport it asks for, mouse events where and in the order it sends them,
// the page's console and exceptions, screenshots, reloads, and a time-out that shows the console.
#include "DevToolsClient.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ServicesFixture.h"
#include "support/TempFolder.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

// The test finds these numbers again in innerWidth and innerHeight and in the screenshot's PNG
// header; the two agree only at a pixel ratio of 1.
constexpr int WIDTH = 400;
constexpr int HEIGHT = 700;

// With no body margin the canvas starts at the viewport's corner, so offsetX and offsetY in its
// mouse events equal the coordinates given to Drag.
constexpr const char* TINY_HTML = R"(<!DOCTYPE html>
<html><head><title>tiny</title></head>
<body style="margin: 0"><canvas id="canvas" width="300" height="500"></canvas>
<script src="kolbrisk.js"></script></body></html>
)";

// Module is a global var so that Evaluate can reach it. The error is thrown from a timer: it stays
// uncaught, yet does not stop the script before the fetch.
constexpr const char* TINY_JS = R"(var Module = {events: []};
const canvas = document.getElementById('canvas');
for (const type of ['mousedown', 'mousemove', 'mouseup']) {
  canvas.addEventListener(type, e => Module.events.push([type, e.offsetX, e.offsetY, e.buttons]));
}
console.log('tiny page', 'started', 42);
requestAnimationFrame(() => { Module.kolbriskFirstFrameMs = performance.now(); });
setTimeout(() => { throw new Error('tiny failure'); }, 0);
fetch('kolbrisk.wasm').then(r => r.arrayBuffer()).then(b => { Module.wasmBytes = b.byteLength; });
)";

// Members are built in this order and destroyed in reverse: the browser goes first, then the
// services it loads from, then the folder holding the page and the browser's profile.
struct TinyPage {
    TempFolder folder;
    ServicesProgram services;
    DevToolsClient browser;

    // Put runs while the services' arguments are being built, so the page's files are on disk
    // before the program starts.
    TinyPage()
        : services((Put(folder) / "services").string(),
                   {"--web-dir", (folder.Path() / "page").string()}),
          browser(folder.Path(), WIDTH, HEIGHT) {
        browser.Navigate(services.BaseUrl() + "/");
        browser.WaitFor("typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0",
                        Seconds(60), "the tiny page's first frame");
    }

    static std::filesystem::path Put(const TempFolder& folder) {
        std::filesystem::create_directories(folder.Path() / "page");
        folder.Put("page/index.html", TINY_HTML);
        folder.Put("page/kolbrisk.js", TINY_JS);
        // The length is given because the bytes start with a NUL; without it the string would end
        // there and be empty. The test waits for these 8 bytes.
        folder.Put("page/kolbrisk.wasm", std::string("\0asm\1\0\0\0", 8));
        folder.Put("page/kolbrisk.data", "font");
        return folder.Path();
    }
};

TEST(DevToolsClientTest, DrivesThePageAndSeesWhatItDoes) {
    TinyPage page;
    DevToolsClient& b = page.browser;
    EXPECT_EQ(b.Evaluate("document.title"), "tiny");
    EXPECT_EQ(b.Evaluate("[innerWidth, innerHeight, devicePixelRatio]"),
              nlohmann::json({WIDTH, HEIGHT, 1}));
    // The fetch runs on its own time and may end after the first frame, so its result is waited
    // for.
    b.WaitFor("Module.wasmBytes === 8", Seconds(10), "the wasm file");
    EXPECT_EQ(b.Evaluate("Promise.resolve(6 * 7)"), 42);
    EXPECT_THROW(b.Evaluate("no_such_name.x"), std::runtime_error);

    b.Drag(10, 20, 110, 60, 4);
    // Moves with no button held are dropped, such as one that brings the pointer to the start. The
    // release has buttons 0 and stays by its type: 1 press + 4 moves + 1 release = 6.
    const nlohmann::json events =
        b.Evaluate("Module.events.filter(e => e[3] > 0 || e[0] !== 'mousemove')");
    ASSERT_EQ(events.size(), 6u) << events.dump();
    EXPECT_EQ(events.front(), nlohmann::json({"mousedown", 10, 20, 1}));
    for (int i = 1; i <= 4; ++i) {
        // The way of (100, 40) in 4 moves gives steps of (25, 10): first (35, 30), last (110, 60),
        // where the release follows.
        EXPECT_EQ(events[i], nlohmann::json({"mousemove", 10 + 25 * i, 20 + 10 * i, 1}));
    }
    EXPECT_EQ(events.back(), nlohmann::json({"mouseup", 110, 60, 0}));

    b.WaitUntil([&] { return b.ConsoleLog().find("tiny failure") != std::string::npos; },
                Seconds(10), "the uncaught exception");
    EXPECT_NE(b.ConsoleLog().find("console.log: tiny page started 42"), std::string::npos)
        << b.ConsoleLog();

    const std::filesystem::path shot = page.folder.Path() / "shots" / "tiny.png";
    b.Screenshot(shot);
    std::ifstream png(shot, std::ios::binary);
    // A PNG begins with 8 signature bytes, then the header chunk's length and type (4 bytes each),
    // so the width stands at byte 16 and the height at 20.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    EXPECT_EQ(header.substr(1, 3), "PNG");
    // Each char becomes unsigned before it is shifted, or a byte above 127 would spread its sign
    // over the higher ones. A width of 400 is 0, 0, 1, 144: 256 + 144.
    const auto bigEndian = [&](size_t at) {
        return (static_cast<uint8_t>(header[at]) << 24) |
               (static_cast<uint8_t>(header[at + 1]) << 16) |
               (static_cast<uint8_t>(header[at + 2]) << 8) | static_cast<uint8_t>(header[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), static_cast<unsigned>(WIDTH));
    EXPECT_EQ(bigEndian(20), static_cast<unsigned>(HEIGHT));

    // A reload starts the page afresh.
    b.Evaluate("window.marked = true");
    b.Reload();
    // The mark lives on the old page's window. Without it the old Module would meet this condition
    // before the reload has happened.
    b.WaitFor("!window.marked && typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0",
              Seconds(30), "the reloaded page");
    EXPECT_EQ(b.Evaluate("Module.events.length"), 0);

    // The services' own pages open beside it on the same origin.
    b.Navigate(page.services.BaseUrl() + "/mobile_privacy_policy/kolbrisk");
    b.WaitFor(
        "document.readyState === 'complete' && document.body.innerText.includes('Privacy policy')",
        Seconds(30), "the privacy policy");
}

// The tiny script logs before it asks for its first frame, and TinyPage waits for that frame, so
// the console line is there when the half second runs out.
TEST(DevToolsClientTest, ATimeOutShowsThePagesConsole) {
    TinyPage page;
    try {
        page.browser.WaitFor("false", Seconds(0.5), "what never comes");
        FAIL() << "no time-out";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("waiting for what never comes"), std::string::npos) << what;
        EXPECT_NE(what.find("tiny page started"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace kolbrisk::test
