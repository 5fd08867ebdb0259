// The browser checks' page (tests/webchecks, built by `make web`) in headless chromium, served by
// the real services program: it runs the web build's own fetch, URL parsing, storage and advert
// timers against those services and publishes its outcome, which this test reads and judges.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DevToolsClient.h"
#include "ServicesFixture.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

const std::filesystem::path CHECKS = KOLBRISK_WEB_CHECKS;
const char* const CHECKS_FILES[] = {"index.html", "kolbrisk.js", "kolbrisk.wasm", "kolbrisk.data"};
// Every check has a limit of its own inside the page; this is for a page that never starts.
constexpr Seconds RUN_LIMIT{180};

TEST(BrowserChecksTest, TheWebBuildsPlatformCodeBehavesInARealBrowser) {
    std::string missing;
    for (const char* name : CHECKS_FILES) {
        if (!std::filesystem::is_regular_file(CHECKS / name)) {
            missing += std::string(" ") + name;
        }
    }
    ASSERT_TRUE(missing.empty()) << "The browser checks are not in " << CHECKS.string()
                                 << " (missing:" << missing << "): run `make web` first";
    ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0) << "chromium is not installed";

    TempFolder folder;
    ServicesProgram services((folder.Path() / "services").string(), {"--web-dir", CHECKS.string()});
    ASSERT_FALSE(services.BaseUrl().empty()) << "kolbrisk-services did not start";
    DevToolsClient browser(folder.Path(), 400, 300);
    browser.Navigate(services.BaseUrl() +
                     "/#closed=" + std::to_string(TestHttpServer::UnusedPort()));
    browser.WaitFor(
        "typeof Module === 'object' && Module.kolbriskChecks !== undefined && "
        "Module.kolbriskChecks.done === true",
        RUN_LIMIT, "the browser checks' summary");

    const nlohmann::json summary = browser.Evaluate("Module.kolbriskChecks");
    const std::string log = browser.ConsoleLog();
    for (const nlohmann::json& failure : summary["failures"]) {
        ADD_FAILURE() << failure.get<std::string>();
    }
    EXPECT_TRUE(summary["failures"].empty()) << "the page's console:\n" << log;
    EXPECT_GT(summary["passed"].get<int>(), 0) << log;
    // Overlapping copies of the data folder show only as emscripten's warning.
    EXPECT_EQ(log.find("FS.syncfs operations in flight at once"), std::string::npos) << log;
    EXPECT_EQ(log.find("exception: "), std::string::npos) << log;
}

}  // namespace
}  // namespace kolbrisk::test
