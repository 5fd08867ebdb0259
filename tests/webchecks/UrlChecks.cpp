// The address policy through the browser's parser: the host it reports is the one its fetch
// connects to, so a form it normalises must be judged by its normal form, and a look-alike by
// what it really is.
#include "UrlChecks.h"

#include <optional>
#include <string>

#include "engine/Http.h"
#include "engine/Url.h"
#include "shell/ServiceAddresses.h"

namespace kolbrisk::webchecks {
namespace {

struct UrlCase {
    const char* text;
    bool parses;
    const char* host;     // as the parser gives it; null when not checked
    bool allowed;         // Http::IsAllowedUrl
    const char* service;  // what CheckServiceAddress returns; null when it refuses
};

constexpr UrlCase CASES[] = {
    {"https://example.com/api", true, "example.com", true, "https://example.com/api"},
    {"https://example.com/", true, "example.com", true, "https://example.com"},
    {"http://127.0.0.1:8080", true, "127.0.0.1", true, "http://127.0.0.1:8080"},
    {"http://localhost:8080/", true, "localhost", true, "http://localhost:8080"},
    {"http://[::1]:8080", true, "[::1]", true, "http://[::1]:8080"},
    {"HTTP://LocalHost:8080", true, "localhost", true, "HTTP://LocalHost:8080"},
    // Forms the browser reads as 127.0.0.1 before it connects.
    {"http://0x7f.0.0.1/", true, "127.0.0.1", true, "http://0x7f.0.0.1"},
    {"http://127.1/", true, "127.0.0.1", true, "http://127.1"},
    {"http://2130706433:8080/", true, "127.0.0.1", true, "http://2130706433:8080"},
    {"http://[0:0:0:0:0:0:0:1]/", true, "[::1]", true, "http://[0:0:0:0:0:0:0:1]"},
    // Look-alikes and other hosts over plain http.
    {"http://127.0.0.1.example.com/", true, "127.0.0.1.example.com", false, nullptr},
    {"http://localhost.example.com/", true, "localhost.example.com", false, nullptr},
    {"http://example.com/", true, "example.com", false, nullptr},
    {"http://[::2]/", true, "[::2]", false, nullptr},
    {"ftp://127.0.0.1/", true, "127.0.0.1", false, nullptr},
    // Allowed to fetch, but no base address for the services.
    {"https://user:secret@example.com/", true, "example.com", true, nullptr},
    {"http://user@127.0.0.1:8080/", true, "127.0.0.1", true, nullptr},
    {"https://example.com/?key=1", true, "example.com", true, nullptr},
    {"https://example.com/#top", true, "example.com", true, nullptr},
    // Not absolute addresses at all.
    {"not an address", false, nullptr, false, nullptr},
    {"/isg", false, nullptr, false, nullptr},
    {"example.com/isg", false, nullptr, false, nullptr},
    {"http://", false, nullptr, false, nullptr},
    {"", false, nullptr, false, nullptr},
};

std::string Shown(const std::optional<std::string>& value) {
    return value ? "\"" + *value + "\"" : "none";
}

}  // namespace

void RunUrlChecks(CheckReport& report) {
    for (const UrlCase& c : CASES) {
        const std::string name = std::string("address \"") + c.text + "\"";
        const std::optional<engine::UrlParts> parts = engine::UrlParts::Parse(c.text);
        std::string seen;
        bool ok = parts.has_value() == c.parses;
        if (parts) {
            seen += "host " + Shown(parts->host);
            ok = ok && (c.host == nullptr || parts->host == c.host);
        } else {
            seen += "not parsed";
        }
        const bool allowed = engine::Http::IsAllowedUrl(c.text);
        seen += allowed ? ", allowed" : ", refused";
        ok = ok && allowed == c.allowed;
        std::string error;
        const std::optional<std::string> service = shell::CheckServiceAddress(c.text, error);
        seen += ", service address " + Shown(service);
        ok = ok && (c.service ? service == c.service : !service.has_value() && !error.empty());
        report.Expect(name, ok, seen);
    }
}

}  // namespace kolbrisk::webchecks
