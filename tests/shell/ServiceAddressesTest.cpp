// The service-address flags: both forms of each flag, the addresses that are allowed and the
// ones refused with a message.
#include "shell/ServiceAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolbrisk::shell {
namespace {

struct Parsed {
    ServiceFlag result;
    ServiceAddresses addresses;
    size_t index = 0;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    Parsed p{ServiceFlag::NotOurs, {}, 0, {}};
    p.result = ReadServiceFlag(args, p.index, p.addresses, p.error);
    return p;
}

TEST(ServiceAddressesTest, EachFlagSetsItsOwnAddressInEitherForm) {
    Parsed score = Parse({"--score-url", "https://scores.example.com", "next"});
    ASSERT_EQ(score.result, ServiceFlag::Read);
    EXPECT_EQ(score.index, 1u);  // on the value, which the caller steps past
    EXPECT_EQ(score.addresses.score, "https://scores.example.com");
    EXPECT_EQ(score.addresses.site, "");

    Parsed site = Parse({"--site-url=https://example.com/kolbrisk/"});
    ASSERT_EQ(site.result, ServiceFlag::Read);
    EXPECT_EQ(site.index, 0u);
    EXPECT_EQ(site.addresses.site, "https://example.com/kolbrisk");

    EXPECT_EQ(Parse({"--stats-url", "http://localhost:9000"}).addresses.stats,
              "http://localhost:9000");
    EXPECT_EQ(Parse({"--location-url=http://[::1]:8080/"}).addresses.location, "http://[::1]:8080");
}

TEST(ServiceAddressesTest, OtherArgumentsAreLeftToTheProgram) {
    for (const char* arg : {"--data-dir", "--score", "--score-urls=x", "-", "file.json"}) {
        SCOPED_TRACE(arg);
        Parsed p = Parse({arg, "https://example.com"});
        EXPECT_EQ(p.result, ServiceFlag::NotOurs);
        EXPECT_EQ(p.index, 0u);
        EXPECT_TRUE(p.error.empty());
    }
}

TEST(ServiceAddressesTest, AddressesThatAreNotAllowedOriginsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--score-url"}, "--score-url needs an address"},
        {{"--score-url", "http://example.com"}, "use https://, or http:// only for a loopback"},
        {{"--site-url=http://10.0.0.1:8080"}, "use https://, or http:// only for a loopback"},
        {{"--stats-url", "http://127.0.0.1.example.com"}, "only for a loopback"},
        {{"--stats-url", "ftp://127.0.0.1"}, "only for a loopback"},
        {{"--location-url", "not an address"}, "is not an address"},
        {{"--location-url="}, "is not an address"},
        {{"--score-url", "https://user:secret@example.com"}, "user name or password"},
        {{"--score-url", "https://example.com/?key=1"}, "query or fragment"},
        {{"--score-url", "https://example.com/#top"}, "query or fragment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Parsed p = Parse(c.args);
        EXPECT_EQ(p.result, ServiceFlag::Rejected);
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << p.error;
        EXPECT_EQ(p.addresses.score + p.addresses.site + p.addresses.stats + p.addresses.location,
                  "");
    }
}

TEST(ServiceAddressesTest, GameDefaultsToTheLocalServicesAndToolsToNone) {
    const ServiceAddresses local = ServiceAddresses::Local();
    for (const std::string& address : {local.score, local.site, local.stats, local.location}) {
        EXPECT_EQ(address, "http://127.0.0.1:8080");
        std::string error;
        EXPECT_EQ(CheckServiceAddress(address, error), address);
    }
    const ServiceAddresses none;
    EXPECT_TRUE(none.score.empty() && none.site.empty() && none.stats.empty() &&
                none.location.empty());
}

}  // namespace
}  // namespace kolbrisk::shell
