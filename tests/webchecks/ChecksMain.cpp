// The browser checks' program: every check of the web build's own platform code, run in the page
// one browser frame at a time, with the outcome published for the page's test. The page's
// address may carry "#closed=PORT", a loopback port known to have nothing listening.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "AdSdkWorkerChecks.h"
#include "BrowserStorageChecks.h"
#include "CheckReport.h"
#include "CheckSequence.h"
#include "HttpChecks.h"
#include "UrlChecks.h"
#include "engine/Http.h"

using namespace kolbrisk;

namespace {

// clang-format off
EM_JS(void, kolbrisk_checks_origin, (char* out, int size), {
    stringToUTF8(location.origin, out, size);
});

EM_JS(int, kolbrisk_checks_closed_port, (), {
    var found = /closed=([0-9]+)/.exec(location.hash);
    return found ? Number(found[1]) : 9;
});
// clang-format on

struct Checks {
    webchecks::CheckReport report;
    engine::Http http;
    webchecks::CheckSequence sequence{report};

    Checks() {
        char origin[512] = {};
        kolbrisk_checks_origin(origin, sizeof origin);
        webchecks::RunUrlChecks(report);
        webchecks::AddHttpChecks(sequence, report, http, origin, kolbrisk_checks_closed_port());
        webchecks::AddAdSdkWorkerChecks(sequence, report);
        webchecks::AddBrowserStorageChecks(sequence, report);
    }

    void Frame() {
        http.Step();
        if (!sequence.Frame()) {
            report.Publish();
            emscripten_cancel_main_loop();
        }
    }
};

// Lives as long as the page: the browser may still answer requests after the checks end.
std::unique_ptr<Checks> checks;

}  // namespace

int main() {
    checks = std::make_unique<Checks>();
    emscripten_set_main_loop([] { checks->Frame(); }, 0, false);
}
