// The HTTP layer against a real loopback server: bodies both ways, statuses, the failure kinds,
// the answer size cap, redirects, the address policy and form encoding.
#include "engine/Http.h"

#include <gtest/gtest.h>

#include "support/TestHttpServer.h"

namespace kolbrisk::engine {
namespace {

using test::StepUntilDone;
using test::TestHttpServer;
using test::TestReply;

// Counts down from 255 and wraps after 256 bytes: index 0 gives 255, index 255 gives 0, index 256
// gives 255 again. With a count of 256 or more the result holds all byte values, zero included, so
// a body that was cut at a NUL or converted as text would no longer match.
std::vector<uint8_t> AllByteValues(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(255 - i % 256);
    }
    return bytes;
}

class HttpTest : public ::testing::Test {
protected:
    // The server outlives the client, so the client's connections close first.
    TestHttpServer server;
    Http http;

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
};

TEST_F(HttpTest, GetReturnsStatusAndTextWithQueryIntact) {
    server.Answer("/isg", {.status = 200, .body = "Y"});
    HttpRequestHandle request = http.Get(Url("/isg?sk=abc&n=x%20y"), 5);
    // Get only hands back a handle. The client has to be stepped before the answer can be read,
    // and ASSERT ends the test here if that never completes.
    ASSERT_TRUE(StepUntilDone(http, *request));

    EXPECT_EQ(request->Failure(), HttpFailure::None);
    EXPECT_EQ(request->Status(), 200);
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Text(), "Y");
    std::vector<test::ReceivedRequest> received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/isg");
    // The query is compared in its escaped form: %20 must arrive neither decoded to a space nor
    // escaped again to %2520.
    EXPECT_EQ(received[0].query, "sk=abc&n=x%20y");
}

TEST_F(HttpTest, PutSendsAndReceivesBinaryBodiesUnchanged) {
    std::vector<uint8_t> sent = AllByteValues(3000);  // above curl's 1 KiB "Expect" threshold
    std::vector<uint8_t> answer = AllByteValues(700);
    // Puts a NUL at the very front, so an answer handled as a C string would come back empty. The
    // pattern's own first zero comes only at index 255.
    answer[0] = 0;
    server.Answer("/addscore/2/1", {.status = 200,
                                    .body = std::string(answer.begin(), answer.end()),
                                    .contentType = "application/octet-stream"});

    HttpRequestHandle request = http.Put(Url("/addscore/2/1"), sent, 5);
    ASSERT_TRUE(StepUntilDone(http, *request));

    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Bytes(), answer);
    std::vector<test::ReceivedRequest> received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "PUT");
    EXPECT_EQ(received[0].body, std::string(sent.begin(), sent.end()));
}

TEST_F(HttpTest, TransfersInFlightTogetherEachGetTheirOwnAnswer) {
    // The delay lets the later request be answered first, so handing out answers in starting order
    // would swap the two texts.
    server.Answer("/a", {.status = 200, .body = "first", .delaySeconds = 0.1});
    server.Answer("/b", {.status = 201, .body = "second"});
    HttpRequestHandle a = http.Get(Url("/a"), 5);
    HttpRequestHandle b = http.Put(Url("/b"), std::vector<uint8_t>{1, 2, 3}, 5);
    // No step has run since the two calls, so both transfers still count as pending.
    EXPECT_EQ(http.Pending(), 2u);
    ASSERT_TRUE(StepUntilDone(http, *a));
    ASSERT_TRUE(StepUntilDone(http, *b));

    EXPECT_EQ(a->Text(), "first");
    EXPECT_EQ(b->Status(), 201);
    EXPECT_EQ(b->Text(), "second");
    // Finished transfers leave the count although both handles are still held here.
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(HttpTest, ErrorStatusesArriveAsAnswersNotAsNetworkFailures) {
    for (int status : {404, 500, 503}) {
        SCOPED_TRACE(status);
        // Registers the same path again in each round; the new answer has to replace the previous
        // one.
        server.Answer("/status", {.status = status, .body = "nope"});
        HttpRequestHandle request = http.Get(Url("/status"), 5);
        ASSERT_TRUE(StepUntilDone(http, *request));
        // Failure covers the transport only. A caller that tests nothing but Failure would take a
        // 500 for a good answer; Succeeded also looks at the status.
        EXPECT_EQ(request->Failure(), HttpFailure::None);
        EXPECT_EQ(request->Status(), status);
        EXPECT_EQ(request->Text(), "nope");
        EXPECT_FALSE(request->Succeeded());
    }
}

TEST_F(HttpTest, UnknownPathOfTheServerIs404) {
    HttpRequestHandle request = http.Get(Url("/nothing-here"), 5);
    ASSERT_TRUE(StepUntilDone(http, *request));
    EXPECT_EQ(request->Status(), 404);
}

// The three requests run side by side in one client, so a failure of one must not leak into the
// others.
TEST_F(HttpTest, TimeOutRefusalAndDropAreDistinctFailures) {
    server.Answer("/slow", {.status = 200, .body = "late", .delaySeconds = 3});
    server.Answer("/drop", {.status = 200, .body = "never sent", .drop = true});
    // The limit of 0.3 s passes long before the server's 3 s delay, so this ends by the client's
    // own clock.
    HttpRequestHandle slow = http.Get(Url("/slow"), 0.3);
    // Nothing listens on the unused port, so the connection itself is refused, whereas the dropped
    // request below does reach a server.
    HttpRequestHandle refused =
        http.Get("http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x", 5);
    HttpRequestHandle dropped = http.Get(Url("/drop"), 5);
    ASSERT_TRUE(StepUntilDone(http, *slow));
    ASSERT_TRUE(StepUntilDone(http, *refused));
    ASSERT_TRUE(StepUntilDone(http, *dropped));

    EXPECT_EQ(slow->Failure(), HttpFailure::TimedOut);
    EXPECT_EQ(refused->Failure(), HttpFailure::Unreachable);
    EXPECT_EQ(dropped->Failure(), HttpFailure::Network);
    // Status 0 and an empty body mean that no answer arrived, whichever way the transfer failed.
    for (const HttpRequestHandle& request : {slow, refused, dropped}) {
        EXPECT_EQ(request->Status(), 0);
        EXPECT_TRUE(request->Bytes().empty());
        EXPECT_FALSE(request->Succeeded());
    }
}

TEST_F(HttpTest, AnswersAboveOneMebibyteAreCutOffAsTooLarge) {
    struct Case {
        size_t size;
        bool chunked;  // no Content-Length: only the write callback can stop it
        HttpFailure expected;
    };
    // The limit is inclusive: a body of exactly MAX_RESPONSE_BYTES passes and one byte more fails,
    // with the length announced or not. The last case keeps streaming far beyond the limit.
    const Case cases[] = {
        {Http::MAX_RESPONSE_BYTES, false, HttpFailure::None},
        {Http::MAX_RESPONSE_BYTES + 1, false, HttpFailure::TooLarge},
        {Http::MAX_RESPONSE_BYTES, true, HttpFailure::None},
        {Http::MAX_RESPONSE_BYTES + 1, true, HttpFailure::TooLarge},
        {8 * Http::MAX_RESPONSE_BYTES, true, HttpFailure::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << (c.chunked ? " chunked" : " sized"));
        server.Answer("/big",
                      {.status = 200, .body = std::string(c.size, 'x'), .chunked = c.chunked});
        HttpRequestHandle request = http.Get(Url("/big"), 10);
        ASSERT_TRUE(StepUntilDone(http, *request));
        EXPECT_EQ(request->Failure(), c.expected);
        // A body that is too large leaves no bytes at all, so a caller cannot mistake the part
        // received before the cut for a whole answer.
        EXPECT_EQ(request->Bytes().size(), c.expected == HttpFailure::None ? c.size : 0u);
    }
}

TEST_F(HttpTest, RedirectIsReturnedAsItsStatusAndNotFollowed) {
    server.Answer("/moved", {.status = 302, .headers = {{"Location", "/target"}}});
    // The target has a real answer, so a client that followed the redirect would report 200 and
    // "followed".
    server.Answer("/target", {.status = 200, .body = "followed"});
    HttpRequestHandle request = http.Get(Url("/moved"), 5);
    ASSERT_TRUE(StepUntilDone(http, *request));

    EXPECT_EQ(request->Status(), 302);
    EXPECT_FALSE(request->Succeeded());
    // A single request at the server proves that the target was not even contacted.
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/moved");
}

TEST(HttpAddressTest, PlainHttpOnlyForLoopbackHosts) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://scores.example.com/addscore/2/1", true},
        {"HTTPS://scores.example.com/x", true},
        {"http://127.0.0.1:8080/isg", true},
        {"http://127.45.6.7/x", true},
        {"http://localhost:9000/x", true},
        {"http://LOCALHOST/x", true},
        {"http://[::1]:9000/x", true},
        {"http://example.com/x", false},
        {"http://10.0.0.1/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://localhost.example.com/x", false},
        {"http://127.0.0.1@example.com/x", false},
        {"http://[::2]/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::IsAllowedUrl(c.url), c.allowed) << c.url;
    }
}

TEST(HttpAddressTest, RefusedAddressIsDoneAtOnceWithoutATransfer) {
    Http http;
    HttpRequestHandle request = http.Put("http://example.com/share", std::vector<uint8_t>{1}, 5);
    // Done without a single step, so callers must expect a handle that is already finished when
    // Put returns.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Failure(), HttpFailure::Blocked);
    EXPECT_EQ(request->Status(), 0);
    EXPECT_EQ(http.Pending(), 0u);
}

TEST_F(HttpTest, DestroyingTheClientAbortsTransfersInFlight) {
    server.Answer("/slow", {.status = 200, .body = "late", .delaySeconds = 5});
    // Declared outside the block so that the handle outlives the client it came from.
    HttpRequestHandle request;
    {
        Http client;
        request = client.Get(Url("/slow"), 10);
        client.Step();
        EXPECT_FALSE(request->IsDone());
    }
    // The client's destructor has to finish its open requests; otherwise code polling this handle
    // would wait for ever.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Failure(), HttpFailure::Aborted);
}

TEST_F(HttpTest, DroppedHandleStopsItsTransferAndLeavesOthersRunning) {
    server.Answer("/slow", {.status = 200, .body = "late", .delaySeconds = 5});
    server.Answer("/fast", {.status = 200, .body = "ok"});
    // The returned handle is a temporary that dies at the end of this statement, which leaves the
    // transfer without an owner.
    http.Get(Url("/slow"), 10);
    HttpRequestHandle kept = http.Get(Url("/fast"), 5);
    http.Step();
    // Only the kept request still counts after one step; the abandoned one does not sit out its 5
    // s delay.
    EXPECT_EQ(http.Pending(), 1u);
    ASSERT_TRUE(StepUntilDone(http, *kept));
    EXPECT_EQ(kept->Text(), "ok");
}

TEST(HttpFormTest, EveryKeyAndValueIsPercentEncodedInOrder) {
    struct Case {
        FormFields fields;
        const char* expected;
    };
    // A space becomes %20 and not a plus sign, while a literal plus becomes %2B. Text is escaped
    // byte by byte, so the two bytes of a UTF-8 letter give %C3%A9. The characters - . _ ~ stay as
    // they are, and an empty key with an empty value still yields its equals sign.
    const Case cases[] = {
        {{}, ""},
        {{{"sk", "ab12cd"}, {"gn", "vuraravuvadadaz"}}, "sk=ab12cd&gn=vuraravuvadadaz"},
        {{{"n", "a b&c=d+e/f?"}}, "n=a%20b%26c%3Dd%2Be%2Ff%3F"},
        {{{"p 1", "%"}, {"", ""}}, "p%201=%25&="},
        {{{"pv1", "\xC3\xA9-._~"}}, "pv1=%C3%A9-._~"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Http::EncodeForm(c.fields), c.expected);
    }
}

}  // namespace
}  // namespace kolbrisk::engine
