// The base addresses of the four online services (score service, web site, statistics,
// location) and the command-line flags that set them, shared by every program that runs the
// game. The game defaults to the local services; tools send nothing unless given an address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrisk::shell {

struct ServiceAddresses {
    // Where the local services listen when nothing else is given.
    static constexpr const char* LOCAL = "http://127.0.0.1:8080";

    // Each without a trailing "/"; empty means the service is not used.
    std::string score;     // finished games: "/addscore/2/1"
    std::string site;      // the game's web site: share links "/share", the privacy policy
    std::string stats;     // usage statistics: "/init", "/start", "/event", "/playing"
    std::string location;  // consent region: "/isg"

    // Every service at LOCAL: the game's defaults.
    static ServiceAddresses Local();
};

// The four flags, for a program's --help.
inline constexpr const char* SERVICE_FLAGS_HELP =
    "  --score-url URL     score service base address\n"
    "  --site-url URL      the game's web site base address (share links)\n"
    "  --stats-url URL     usage-statistics service base address\n"
    "  --location-url URL  location service base address (consent region)\n"
    "  Addresses are https://, or http:// only for a loopback host (127.0.0.1, localhost,\n"
    "  [::1]). Either \"--score-url URL\" or \"--score-url=URL\".\n";

// A base address that may be used: https, or http only for a loopback host, with no user name
// or password, query or fragment. Returns it without trailing "/", or none with `error` set.
std::optional<std::string> CheckServiceAddress(std::string_view address, std::string& error);

enum class ServiceFlag {
    NotOurs,   // args[index] is none of the four flags; nothing was consumed
    Read,      // the address was stored; index is on the last argument consumed
    Rejected,  // a flag of ours without a usable address; `error` says why
};

// Reads args[index] when it is one of the four flags, in either form "--score-url URL" or
// "--score-url=URL", into `addresses`.
ServiceFlag ReadServiceFlag(const std::vector<std::string>& args, size_t& index,
                            ServiceAddresses& addresses, std::string& error);

}  // namespace kolbrisk::shell
