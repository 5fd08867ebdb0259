// The page through the public front (scripts/serve-public: nginx before the services) over
// HTTPS, as a phone reaches it: HTTP/2, the browser told to keep to HTTPS, a content security
// policy the page runs under without a violation, the hashed files kept for good while the page
// and its worker are asked again, and a first visit within the phone's byte budget.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "PageFixture.h"
#include "PublicFront.h"

namespace kolbrisk::test {
namespace {

using Seconds = DevToolsClient::Seconds;

// The same budget the services alone are held to.
constexpr double FIRST_VISIT_BYTES = 600 * 1000;

// The named header of the answer to `url` (fetched with curl, any certificate), lower case name;
// empty when it has none.
std::string HeaderOf(const std::string& url, const std::string& name) {
    const std::string head = RunCommand("curl -s -k --max-time 10 -o /dev/null -D - '" + url + "'");
    std::istringstream lines(head);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string key = line.substr(0, colon);
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        if (key == name) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            value.erase(value.find_last_not_of("\r ") + 1);
            return value;
        }
    }
    return {};
}

class BrowserFrontTest : public PageFixture {};

TEST_F(BrowserFrontTest, ThePageComesOverHttp2UnderItsPolicyAndWithinTheBudget) {
    PublicFront front({"--web-dir", PAGE.string()});
    ASSERT_EQ(front.listening, "listening on " + front.Http()) << front.Log();
    // The run's own certificate, trusted by its key: a browser that merely ignores certificate
    // errors keeps nothing in its HTTP cache, and the worker would download the page again.
    const std::string key = RunCommand(
        "openssl x509 -in '" + (front.RunFolder() / "tls" / "cert.pem").string() +
        "' -pubkey -noout | openssl pkey -pubin -outform der | openssl dgst -sha256 -binary |"
        " base64");
    ASSERT_FALSE(key.empty());
    NewBrowser("front", {"--ignore-certificate-errors-spki-list=" +
                         key.substr(0, key.find_last_not_of("\n") + 1)});
    browser->Emulate({"phone-360x780", 360, 780, 3});
    browser->Call("Page.enable");
    browser->Call("Page.addScriptToEvaluateOnNewDocument",
                  {{"source",
                    "window.kolbriskViolations = [];"
                    " document.addEventListener('securitypolicyviolation', e =>"
                    "   window.kolbriskViolations.push(e.violatedDirective + ' ' + e.blockedURI));"}});
    browser->Navigate(front.Https() + "/");
    browser->WaitFor("typeof Module === 'object' && Module.kolbriskFirstFrameMs > 0",
                     Seconds(120), "the game's first frame through the front");
    browser->WaitFor(
        "navigator.serviceWorker.controller !== null && "
        "navigator.serviceWorker.controller.state === 'activated'",
        Seconds(60), "the service worker to take the page");
    const double page = PageTransferredBytes();
    const double worker = WorkerTransferredBytes();
    RecordProperty("front_first_visit_bytes", std::to_string(page + worker));
    std::cout << "through the front: first visit " << page << " + " << worker
              << " bytes (page + service worker)\n";
    EXPECT_LE(page + worker, FIRST_VISIT_BYTES);
    EXPECT_EQ(browser->Evaluate("performance.getEntriesByType('navigation')[0].nextHopProtocol"),
              "h2");
    EXPECT_EQ(browser->Evaluate("window.kolbriskViolations"), nlohmann::json::array());
    Shot("front");

    // The TLS server tells the browser to keep to it; the plain one cannot, and does not.
    EXPECT_EQ(HeaderOf(front.Https() + "/", "strict-transport-security"), "max-age=31536000");
    EXPECT_EQ(HeaderOf(front.Http() + "/", "strict-transport-security"), "");
    EXPECT_NE(HeaderOf(front.Https() + "/", "content-security-policy")
                  .find("script-src 'self' 'wasm-unsafe-eval'"),
              std::string::npos);
    for (const std::string& name : HashedPageFiles()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HeaderOf(front.Https() + "/" + name, "cache-control"),
                  "public, max-age=31536000, immutable");
    }
    for (const char* path : {"/", "/sw.js"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(HeaderOf(front.Https() + path, "cache-control"), "no-cache");
    }
}

}  // namespace
}  // namespace kolbrisk::test
