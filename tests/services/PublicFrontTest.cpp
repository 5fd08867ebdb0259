// scripts/serve-public from outside: nginx in front of the services program, over HTTP and
// HTTPS, what it refuses before an instance sees it, what it lets through that the service alone
// refuses, and that SIGTERM stops every process it started.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PublicFront.h"
#include "ServicesFixture.h"
#include "support/TempFolder.h"

// Each test starts a front of its own, sends it requests with the curl program and compares the
// status and body that come back. The line the front prints once it listens doubles as the sign
// that it started, so it is checked before the first request, with the front's log as the failure
// text. Request bodies and the service's log are files in folders the front owns, so they are used
// while that object lives.
extern char** environ;

namespace kolbrisk::services {
namespace {

// Status stays 0 when no HTTP answer came: curl then prints 000 as the code, or nothing at all if
// it could not run.
struct CurlAnswer {
    int status = 0;
    std::string body;
};

CurlAnswer Curl(const std::string& url, const std::string& extra = "") {
    // The code is written on a line of its own after the body. `extra` goes in unquoted so that it
    // splits into several options; the URL stands in single quotes and must not contain one. -k
    // accepts a certificate that no known authority signed.
    const std::string out = test::RunCommand("curl -s -k --max-time 10 -w '\\n%{http_code}' " +
                                             extra + " '" + url + "'");
    // The last newline is the one -w added, so a body with newlines stays whole: "a\nb\n200" gives
    // body "a\nb" and status 200.
    const size_t split = out.rfind('\n');
    if (split == std::string::npos) {
        return {};
    }
    return {std::atoi(out.c_str() + split + 1), out.substr(0, split)};
}

// Signal 0 delivers nothing and only tests that the process exists. One that has ended but was not
// yet reaped still counts as alive.
bool Alive(pid_t pid) {
    return kill(pid, 0) == 0;
}

std::string WriteFile(const test::TempFolder& folder, const std::string& name,
                      const std::string& bytes) {
    folder.Put(name, bytes);
    return (folder.Path() / name).string();
}

TEST(PublicFrontTest, AnswersOverHttpAndHttpsAndStopsEverythingOnSigterm) {
    test::PublicFront front;
    ASSERT_EQ(front.listening, front.Http().insert(0, "listening on ")) << front.Log();
    const CurlAnswer plain = Curl(front.Http() + "/isg");
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, "N");
    const CurlAnswer secure = Curl(front.Https() + "/isg");
    EXPECT_EQ(secure.status, 200);
    EXPECT_EQ(secure.body, "N");

    // Taken while the front runs, because the checks after Stop() need the ids and the path of
    // things that are gone by then.
    const std::vector<pid_t> children = front.Children();
    const std::filesystem::path run = front.RunFolder();
    ASSERT_EQ(children.size(), 2u);  // one instance and nginx
    ASSERT_TRUE(std::filesystem::exists(run / "nginx.conf"));
    for (const pid_t pid : children) {
        EXPECT_TRUE(Alive(pid));
    }
    front.Stop();
    for (const pid_t pid : children) {
        EXPECT_FALSE(Alive(pid)) << pid;
    }
    EXPECT_FALSE(std::filesystem::exists(run));
}

TEST(PublicFrontTest, AGameReachesTheServiceWholeEvenWhenSentChunked) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const std::vector<uint8_t> bytes = test::SubmissionBody(game, test::KeyFor(77));
    test::PublicFront front;
    ASSERT_FALSE(front.listening.empty()) << front.Log();
    const std::string body = WriteFile(front.folder, "game.bin", std::string(bytes.begin(), bytes.end()));
    // The service alone refuses every chunked body; the front takes one within the cap and
    // hands it on with its length.
    const CurlAnswer chunked = Curl(front.Http() + "/addscore/2/1",
                                    "-X PUT -H 'Transfer-Encoding: chunked' --data-binary @" + body);
    EXPECT_EQ(chunked.status, 200) << chunked.body;
    EXPECT_NE(chunked.body.find("shareId"), std::string::npos);
    const CurlAnswer again = Curl(front.Https() + "/addscore/2/1", "-X PUT --data-binary @" + body);
    EXPECT_EQ(again.status, 200);
    // The answer carries the share id, so equal bodies mean that the second upload was recognised
    // as the same stored game.
    EXPECT_EQ(again.body, chunked.body);
}

TEST(PublicFrontTest, RefusesWhatNoEndpointTakesBeforeAnInstanceSeesIt) {
    struct Case {
        const char* name;
        const char* path;
        std::string curl;
        int status;
    };
    test::PublicFront front;
    ASSERT_FALSE(front.listening.empty()) << front.Log();
    const std::string longest = WriteFile(front.folder, "longest.bin", std::string(40029, 'x'));
    const std::string tooLong = WriteFile(front.folder, "toolong.bin", std::string(40030, 'x'));
    const std::string share = WriteFile(front.folder, "share.bin", std::string(65, 's'));
    const Case cases[] = {
        // A body of the longest game's size reaches the service, which reads and refuses it.
        {"score body at the cap", "/addscore/2/1", "-X PUT --data-binary @" + longest, 400},
        {"score body past the cap", "/addscore/2/1", "-X PUT --data-binary @" + tooLong, 413},
        {"chunked score body past the cap", "/addscore/2/1",
         "-X PUT -H 'Transfer-Encoding: chunked' --data-binary @" + tooLong, 413},
        {"share body past the cap", "/share", "-X PUT --data-binary @" + share, 413},
        // Refused whatever its size: unread by a service, it would start the next request.
        {"body on a read-only endpoint", "/isg", "-X GET --data-binary @" + share, 400},
        {"one byte on a GET", "/isg", "-X GET --data-binary X", 400},
        {"chunked body on a GET", "/isg", "-X GET -H 'Transfer-Encoding: chunked' --data-binary X", 400},
        {"other method", "/isg", "-X POST", 403},
        {"request line past 8 KiB", "/isg?", "-G --data-urlencode q=" + std::string(9000, 'q'), 414},
    };
    for (const Case& c : cases) {
        // As the game sends it: the library caps form-encoded bodies far lower.
        const std::string type = " -H 'Content-Type: application/octet-stream'";
        EXPECT_EQ(Curl(front.Http() + c.path, c.curl + type).status, c.status) << c.name;
    }
}

TEST(PublicFrontTest, TheServiceSeesTheAddressTheFrontSawNotOneTheClientClaims) {
    test::PublicFront front;
    ASSERT_FALSE(front.listening.empty()) << front.Log();
    // A garbage body forces a refusal, and with it a log line. The service believes X-Real-IP from
    // a loopback peer, so a header passed on unchanged would show up there as 10.9.8.7.
    const CurlAnswer refused =
        Curl(front.Http() + "/addscore/2/1",
             "-X PUT --data-binary garbage -H 'X-Real-IP: 10.9.8.7' -H 'X-Forwarded-For: 10.9.8.7'");
    ASSERT_EQ(refused.status, 400);
    // The service's refusal line names the client; read before the front's folder goes.
    std::ifstream file(front.RunFolder() / "services-1.log");
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find(" refused 127.0.0.1 "), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("10.9.8.7"), std::string::npos) << log.str();
}

TEST(PublicFrontTest, RangeGetsTheWholeAnswer) {
    test::PublicFront front;
    ASSERT_FALSE(front.listening.empty()) << front.Log();
    const std::string path = "/mobile_privacy_policy/kolbrisk";
    const CurlAnswer whole = Curl(front.Http() + path);
    // Three separate ranges would bring a 206 with a multipart body if they were honoured.
    const CurlAnswer ranged = Curl(front.Http() + path, "-H 'Range: bytes=0-1,4-5,9-10'");
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(ranged.status, 200);
    EXPECT_EQ(ranged.body, whole.body);
}

}  // namespace
}  // namespace kolbrisk::services
