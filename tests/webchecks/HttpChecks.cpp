// Real answers from the services program, refusals, the browser's own failures, and requests
// whose owner goes away while the browser still works on them. kolbrisk.data in this page's
// folder is a file larger than Http::MAX_RESPONSE_BYTES.
#include "HttpChecks.h"

#include <emscripten/html5.h>

#include <memory>
#include <optional>
#include <vector>

namespace kolbrisk::webchecks {
namespace {

using engine::Http;
using engine::HttpFailure;
using engine::HttpRequestHandle;

const std::string BIG_FILE = "/kolbrisk.data";

struct RequestCase {
    std::string name;
    std::string url;  // a path is on the page's origin
    std::optional<std::string> putBody;
    double timeoutSeconds;
    HttpFailure failure;
    int status;
    std::string body;
};

std::string Describe(const engine::HttpRequest& request) {
    std::string text = "done " + std::string(request.IsDone() ? "yes" : "no") + ", failure " +
                       engine::ToString(request.Failure()) + ", status " +
                       std::to_string(request.Status()) + ", " +
                       std::to_string(request.Bytes().size()) + " bytes";
    if (request.Bytes().size() <= 64) {
        text += " \"" + request.Text() + "\"";
    }
    return text;
}

// Every case in flight at once; each is judged when it is done.
void AddRequestCases(CheckSequence& sequence, CheckReport& report, Http& http,
                     const std::string& origin, const std::string& closed) {
    auto cases = std::make_shared<std::vector<RequestCase>>(std::vector<RequestCase>{
        {"GET /isg", origin + "/isg", {}, 10, HttpFailure::None, 200, "N"},
        // The services answer a path they do not know with an empty 404; an error answer's
        // body shows in the next case.
        {"GET of an unknown path", origin + "/no-such-page", {}, 10, HttpFailure::None, 404, ""},
        {"PUT with a body to /share", origin + "/share", "unknownShareId42", 10, HttpFailure::None,
         404, "unknown share id\n"},
        {"GET of a port nothing listens on", closed, {}, 10, HttpFailure::Unreachable, 0, ""},
        {"GET with a 1 ms time-out", origin + BIG_FILE, {}, 0.001, HttpFailure::TimedOut, 0, ""},
        {"GET of an answer over the size cap",
         origin + BIG_FILE,
         {},
         10,
         HttpFailure::TooLarge,
         0,
         ""},
    });
    auto requests = std::make_shared<std::vector<HttpRequestHandle>>();
    sequence.Add("answers and failures of fetch", [&report, &http, cases, requests] {
        if (requests->empty()) {
            for (const RequestCase& c : *cases) {
                requests->push_back(
                    c.putBody ? http.Put(c.url,
                                         {reinterpret_cast<const uint8_t*>(c.putBody->data()),
                                          c.putBody->size()},
                                         c.timeoutSeconds)
                              : http.Get(c.url, c.timeoutSeconds));
            }
        }
        for (const HttpRequestHandle& request : *requests) {
            if (!request->IsDone()) {
                return false;
            }
        }
        for (size_t i = 0; i < cases->size(); ++i) {
            const RequestCase& c = (*cases)[i];
            const engine::HttpRequest& r = *(*requests)[i];
            const bool ok = r.Failure() == c.failure && r.Status() == c.status &&
                            r.Text() == c.body &&
                            r.Succeeded() == (c.failure == HttpFailure::None && c.status == 200);
            report.Expect(c.name, ok, Describe(r));
        }
        report.Expect("no transfer left after every answer", http.Pending() == 0,
                      std::to_string(http.Pending()) + " pending");
        return true;
    });
}

// A refused connection handed over by a Step long after the browser reported it (a slow frame,
// a tab in the background) is still a refused connection, not a time-out.
void AddLateStepCase(CheckSequence& sequence, CheckReport& report, const std::string& closed) {
    struct Late {
        std::unique_ptr<Http> http;
        HttpRequestHandle request;
        double startedMs = 0;
    };
    auto late = std::make_shared<Late>();
    sequence.Add("a refusal stepped late", [&report, closed, late] {
        if (!late->http) {
            late->http = std::make_unique<Http>();
            late->request = late->http->Get(closed, 0.2);
            late->startedMs = emscripten_get_now();
            return false;
        }
        if (emscripten_get_now() - late->startedMs < 600) {
            return false;
        }
        late->http->Step();
        report.Expect("a refusal stepped after the time-out is still unreachable",
                      late->request->Failure() == HttpFailure::Unreachable,
                      Describe(*late->request));
        return true;
    });
}

// Refused addresses never reach the browser: the handle is done before Get returns.
void RunBlockedCases(CheckReport& report, Http& http) {
    for (const char* url : {"http://example.com/isg", "ftp://127.0.0.1/", "/isg"}) {
        const size_t pending = http.Pending();
        const HttpRequestHandle request = http.Get(url);
        report.Expect(std::string("refused address \"") + url + "\" is blocked at once",
                      request->IsDone() && request->Failure() == HttpFailure::Blocked &&
                          http.Pending() == pending,
                      Describe(*request) + ", " + std::to_string(http.Pending()) + " pending");
    }
}

// Waits until a fresh request for the big file and one for /isg have ended as they should. Sent
// after the abandoned ones, they end after those (one server, one loopback connection pool), so
// the late answers have landed by then, and the transfer layer still works.
CheckSequence::Step AfterLateAnswers(CheckReport& report, Http& http, const std::string& origin,
                                     const std::string& name) {
    auto big = std::make_shared<HttpRequestHandle>();
    auto small = std::make_shared<HttpRequestHandle>();
    return [&report, &http, origin, name, big, small] {
        if (!*big) {
            *big = http.Get(origin + BIG_FILE);
            *small = http.Get(origin + "/isg");
        }
        if (!(*big)->IsDone() || !(*small)->IsDone()) {
            return false;
        }
        report.Expect(name + ": later requests still answered",
                      (*big)->Failure() == HttpFailure::TooLarge && (*small)->Succeeded() &&
                          (*small)->Text() == "N",
                      Describe(**big) + "; " + Describe(**small));
        return true;
    };
}

void AddDroppedHandleCases(CheckSequence& sequence, CheckReport& report, Http& http,
                           const std::string& origin) {
    auto frames = std::make_shared<int>(-1);
    sequence.Add("dropped handles", [&report, &http, origin, frames] {
        if (*frames < 0) {
            const size_t before = http.Pending();
            HttpRequestHandle big = http.Get(origin + BIG_FILE);
            HttpRequestHandle small = http.Get(origin + "/isg");
            report.Expect("requests in flight are pending", http.Pending() == before + 2,
                          std::to_string(http.Pending()) + " pending");
            *frames = 0;
            return false;  // both handles go here, with their fetches still running
        }
        ++*frames;
        if (http.Pending() > 0 && *frames < 3) {
            return false;
        }
        report.Expect("dropped handles leave no pending transfer", http.Pending() == 0,
                      std::to_string(http.Pending()) + " pending after " + std::to_string(*frames) +
                          " frames");
        return true;
    });
    sequence.Add("after dropped handles",
                 AfterLateAnswers(report, http, origin, "after dropped handles"));
}

void AddDestroyedHttpCases(CheckSequence& sequence, CheckReport& report, Http& http,
                           const std::string& origin) {
    sequence.Add("Http destroyed with requests in flight", [&report, origin] {
        auto doomed = std::make_unique<Http>();
        const HttpRequestHandle big = doomed->Get(origin + BIG_FILE);
        const HttpRequestHandle small = doomed->Put(origin + "/share", {});
        doomed->Step();
        doomed.reset();
        for (const HttpRequestHandle& request : {big, small}) {
            report.Expect("request of a destroyed Http ends aborted",
                          request->IsDone() && request->Failure() == HttpFailure::Aborted &&
                              request->Status() == 0 && request->Bytes().empty(),
                          Describe(*request));
        }
        return true;
    });
    sequence.Add("after a destroyed Http",
                 AfterLateAnswers(report, http, origin, "after a destroyed Http"));
}

}  // namespace

void AddHttpChecks(CheckSequence& sequence, CheckReport& report, Http& http,
                   const std::string& origin, int closedPort) {
    RunBlockedCases(report, http);
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    AddRequestCases(sequence, report, http, origin, closed);
    AddLateStepCase(sequence, report, closed);
    AddDroppedHandleCases(sequence, report, http, origin);
    AddDestroyedHttpCases(sequence, report, http, origin);
}

}  // namespace kolbrisk::webchecks
