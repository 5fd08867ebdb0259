// Checking service addresses and reading their flags. The same allowance as the HTTP layer's
// (engine::Http::IsAllowedUrl), refused up front with a message instead of failing every
// request later without one.
#include "shell/ServiceAddresses.h"

#include "engine/Http.h"
#include "engine/Url.h"

namespace kolbrisk::shell {

namespace {

struct Flag {
    const char* name;
    std::string ServiceAddresses::*address;
};

constexpr Flag FLAGS[] = {
    {"--score-url", &ServiceAddresses::score},
    {"--site-url", &ServiceAddresses::site},
    {"--stats-url", &ServiceAddresses::stats},
    {"--location-url", &ServiceAddresses::location},
};

}  // namespace

ServiceAddresses ServiceAddresses::Local() {
    return {LOCAL, LOCAL, LOCAL, LOCAL};
}

std::optional<std::string> CheckServiceAddress(std::string_view address, std::string& error) {
    std::string quoted = "\"";
    quoted.append(address).append("\"");
    const std::optional<engine::UrlParts> url = engine::UrlParts::Parse(address);
    if (!url) {
        error = quoted + " is not an address";
        return std::nullopt;
    }
    if (!engine::Http::IsAllowedUrl(address)) {
        error = quoted +
                " is not allowed: use https://, or http:// only for a loopback host "
                "(127.0.0.1, localhost, [::1])";
        return std::nullopt;
    }
    // A password in a flag ends up in shell histories and process lists.
    if (url->hasCredentials) {
        error = quoted + " must not carry a user name or password";
        return std::nullopt;
    }
    // Request paths are appended to the base address; a query or fragment would swallow them.
    if (url->hasQuery || url->hasFragment) {
        error = quoted + " must not carry a query or fragment";
        return std::nullopt;
    }
    std::string base(address);
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

ServiceFlag ReadServiceFlag(const std::vector<std::string>& args, size_t& index,
                            ServiceAddresses& addresses, std::string& error) {
    const std::string& arg = args[index];
    for (const Flag& flag : FLAGS) {
        const std::string name = flag.name;
        std::string value;
        size_t consumed = 0;
        if (arg == name) {
            if (index + 1 >= args.size()) {
                error = name + " needs an address";
                return ServiceFlag::Rejected;
            }
            value = args[index + 1];
            consumed = 1;
        } else if (arg.rfind(name + "=", 0) == 0) {
            value = arg.substr(name.size() + 1);
        } else {
            continue;
        }
        std::string why;
        std::optional<std::string> checked = CheckServiceAddress(value, why);
        if (!checked) {
            error = name + ": " + why;
            return ServiceFlag::Rejected;
        }
        addresses.*flag.address = *checked;
        index += consumed;
        return ServiceFlag::Read;
    }
    return ServiceFlag::NotOurs;
}

}  // namespace kolbrisk::shell
