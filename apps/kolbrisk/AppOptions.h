// The game's command line: data folder, service addresses, screenshots, automatic play and
// development switches.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdSdk.h"
#include "shell/ServiceAddresses.h"

namespace kolbrisk::app {

struct AppOptions {
    std::filesystem::path dataDir;  // empty: the per-user folder
    shell::ServiceAddresses addresses = shell::ServiceAddresses::Local();
    std::optional<std::string> screenshot;
    double screenshotAfter = 2;
    // The window's size in points, for trying the layout on other screen shapes.
    int windowWidth = 480;
    int windowHeight = 854;
    bool solver = false;
    int strategy = 1;
    float speedup = 1;
    std::optional<int> seed;
    // The share id of a game to play as a challenge: its seed, against its score.
    std::string challenge;
    // A game file ({"seed": S, "moves": [...]}) to watch in the replay screen.
    std::optional<std::filesystem::path> watch;
    // The store this build is sold through: its search and the game's page. Empty: no store
    // link and no rating prompt.
    std::string storeSearchUrl;
    std::string storePageUrl;
    // How the stand-in advertising SDK's loads turn out.
    ads::AdLoadOutcome adLoad = ads::AdLoadOutcome::Succeed;
    bool help = false;
    std::string error;  // set when the command line is wrong
};

AppOptions ParseAppOptions(const std::vector<std::string>& args);
extern const char* const APP_HELP;

}  // namespace kolbrisk::app
