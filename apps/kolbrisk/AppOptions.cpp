#include "AppOptions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Random.h"
#include "shell/ChallengeGame.h"

namespace kolbrisk::app {

const char* const APP_HELP = R"(usage: kolbrisk [options]

  --data-dir DIR          keep the save, preferences and scores in DIR (default: the per-user
                          data folder)
  --screenshot FILE       write a PNG of the window to FILE, then quit
  --after SECONDS         when to take the screenshot (default 2)
  --window WxH            the window's size in points (default 480x854)
  --solver                let the solver play by itself
  --strategy N            the solver's strategy, 1 to 7 (default 1)
  --speedup X             animation speed factor of automatic play (default 1)
  --seed S                the first seed of automatic play
  --challenge ID          play the shared game ID's board and tiles against its score
  --watch FILE            watch the game in FILE (seed and moves, as kolbrisk-replay reads)
                          move by move
  --ad-load OUTCOME       how advert loads turn out: succeed (default), fail or delay
  --store-page-url URL    the game's page in the store this build is sold through (https);
                          with it the menu asks for a rating now and then
  --store-search-url URL  the store's search (https), the publisher's name appended: the
                          about panel's "More games" link
                          Without them the game has no store link and asks for no rating.
  --help                  print this text

Service addresses (each defaults to the local services at http://127.0.0.1:8080):
)";

namespace {

// The whole text has to be a number: strtod stops at the first character it cannot use, so "12x"
// leaves end on the x and fails. Empty text needs its own test, because there end already points
// at the terminator.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        const shell::ServiceFlag service = shell::ReadServiceFlag(args, i, o.addresses, o.error);
        if (service == shell::ServiceFlag::Rejected) {
            break;
        }
        if (service == shell::ServiceFlag::Read) {
            continue;
        }
        std::string v;
        double n = 0;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--data-dir") {
            if (value(v)) {
                o.dataDir = v;
            }
        } else if (arg == "--challenge") {
            if (value(v)) {
                if (!shell::ChallengeGame::IsShareId(v)) {
                    o.error = "--challenge needs a share id (letters and digits), not \"" + v + "\"";
                    break;
                }
                o.challenge = v;
            }
        } else if (arg == "--watch") {
            if (value(v)) {
                o.watch = v;
            }
        } else if (arg == "--window") {
            if (!value(v)) {
                break;
            }
            int w = 0;
            int h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 100 || h < 100 ||
                w > 8192 || h > 8192) {
                o.error = "--window needs WIDTHxHEIGHT, each 100 to 8192, not \"" + v + "\"";
                break;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (arg == "--screenshot") {
            if (value(v)) {
                o.screenshot = v;
            }
        } else if (arg == "--after" || arg == "--strategy" || arg == "--speedup" ||
                   arg == "--seed") {
            if (!value(v)) {
                break;
            }
            if (!Number(v, n)) {
                o.error = arg + " needs a number, not \"" + v + "\"";
                break;
            }
            if (arg == "--after") {
                o.screenshotAfter = n;
            } else if (arg == "--strategy") {
                o.strategy = static_cast<int>(n);
            } else if (arg == "--speedup") {
                o.speedup = static_cast<float>(n);
            } else if (n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) {
                o.error = "--seed needs a whole number from -2147483648 to 2147483647, not \"" +
                          v + "\"";
                break;
            } else if (core::Random::IsDeadSeed(static_cast<int32_t>(n))) {
                o.error = "--seed " + v + " starts no game";
                break;
            } else {
                o.seed = static_cast<int32_t>(n);
            }
        } else if (arg == "--ad-load") {
            if (!value(v)) {
                break;
            }
            if (v == "succeed") {
                o.adLoad = ads::AdLoadOutcome::Succeed;
            } else if (v == "fail") {
                o.adLoad = ads::AdLoadOutcome::Fail;
            } else if (v == "delay") {
                o.adLoad = ads::AdLoadOutcome::Delay;
            } else {
                o.error = "--ad-load needs succeed, fail or delay, not \"" + v + "\"";
            }
        } else if (arg == "--store-page-url" || arg == "--store-search-url") {
            if (!value(v)) {
                break;
            }
            // Opened in the player's browser: never a plain-text or local address.
            if (v.rfind("https://", 0) != 0 || v.size() == 8) {
                o.error = arg + " needs an https:// address, not \"" + v + "\"";
                break;
            }
            (arg == "--store-page-url" ? o.storePageUrl : o.storeSearchUrl) = v;
        } else if (arg == "--solver") {
            o.solver = true;
        } else {
            o.error = "unknown option " + arg;
        }
        if (!o.error.empty()) {
            break;
        }
    }
    return o;
}

}  // namespace kolbrisk::app
