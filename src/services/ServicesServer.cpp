#include "services/ServicesServer.h"
#include "protocol/Endpoints.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "services/http/ClientAddress.h"
#include "services/site/WebPages.h"

namespace kolbrisk::services {

namespace {

void WriteAnswer(httplib::Response& response, const ServiceAnswer& answer) {
    response.status = answer.status;
    if (answer.retryAfter > 0) {
        response.set_header("Retry-After", std::to_string(answer.retryAfter));
    }
    response.set_content(answer.body, answer.contentType);
}

std::string Client(const httplib::Request& request) {
    return ClientAddress(request.remote_addr, request.get_header_value("X-Real-IP"));
}

// The query as it arrived, without "?".
std::string RawQuery(const httplib::Request& request) {
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

ScoreServiceOptions WithDaily(ScoreServiceOptions options, DailyTable& table) {
    options.daily = &table;
    return options;
}

}  // namespace

ServicesServer::ServicesServer(ServiceStore& store, ServicesOptions options, ServiceClock now)
    : _store(store),
      _options(std::move(options)),
      _dailyTable(DailySeed(_options.dailySecret), now),
      _scores(store, WithDaily(_options.scores, _dailyTable), now),
      _stats(store, _options.stats, now),
      _refusals(now, _options.refusalLog),
      _daily(store, DailySeed(_options.dailySecret), _dailyTable, now),
      _page(_options.webDir.empty() ? std::nullopt
                                    : std::optional<WebPageFiles>(std::in_place, _options.webDir)),
      _server(std::make_unique<GuardedServer>(_options.limits)) {
    // An answer leaves in more than one write; with Nagle's wait the later ones sat out a
    // front's delayed acknowledgement, about 40 ms on every answer through nginx.
    _server->set_tcp_nodelay(true);
    // Called after every answer, the library's own refusals included: one line per refusal,
    // and every answer counted when there are metrics.
    _server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (response.status >= 400) {
            LogRefusal(request, response);
        }
        if (_options.metrics != nullptr) {
            Count(request, response);
        }
    });
    // Refused by the connection's guard, before the library read a request.
    _server->SetRefusalHandler([this](const std::string& peer, const std::string& realIp,
                                      const std::string& endpoint, int status,
                                      const std::string& reason) {
        _refusals.Refused(ClientAddress(peer, realIp), endpoint.empty() ? "-" : endpoint, status,
                          reason);
    });
    Route();
}

void ServicesServer::Count(const httplib::Request& request, const httplib::Response& response) {
    const std::string endpoint = ServiceMetrics::EndpointOf(request.path);
    _options.metrics->CountRequest(endpoint, response.status);
    if (endpoint == "addscore" && request.method == "PUT") {
        _options.metrics->CountSubmission(response.status, response.body);
    }
}

ServicesServer::~ServicesServer() {
    Stop();
}

void ServicesServer::LogRefusal(const httplib::Request& request,
                                const httplib::Response& response) {
    // Plain-text refusals are their reason; a page (a score page not found) is named as one, and
    // the HTTP library's own refusals (a body too large, a malformed request) by their status.
    const std::string type = response.get_header_value("Content-Type");
    std::string reason = response.body.substr(0, response.body.find('\n'));
    if (type.rfind("text/html", 0) == 0) {
        reason = "page";
    } else if (reason.empty()) {
        reason = "refused by the HTTP layer";
    }
    _refusals.Refused(Client(request), request.method + " " + request.path, response.status,
                      reason);
}

void ServicesServer::Route() {
    httplib::Server& s = *_server;
    s.Put(std::string(protocol::ADD_SCORE_PATH), [this](const httplib::Request& req,
                                                        httplib::Response& res) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(req.body.data());
        WriteAnswer(res, _scores.Submit(std::span<const uint8_t>(bytes, req.body.size()),
                                        ClientShare(Client(req))));
    });
    s.Put("/share", [this](const httplib::Request& req, httplib::Response& res) {
        WriteAnswer(res, _scores.ShareLink(req.body));
    });
    s.Get(R"(/s/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        WriteAnswer(res, _scores.SharePage(req.matches[1]));
    });
    s.Get(R"(/s/([^/]+)/game)", [this](const httplib::Request& req, httplib::Response& res) {
        WriteAnswer(res, _daily.SharedGame(req.matches[1]));
    });
    s.Get(R"(/daily/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        WriteAnswer(res, _daily.Day(req.matches[1]));
    });
    s.Get(std::string(protocol::PRIVACY_POLICY_PATH),
          [](const httplib::Request&, httplib::Response& res) {
              WriteAnswer(res, {200, WebPages::PrivacyPolicyPage(), "text/html; charset=utf-8"});
          });
    s.Get("/init", [this](const httplib::Request& req, httplib::Response& res) {
        WriteAnswer(res, _stats.Init(ClientShare(Client(req))));
    });
    for (const std::string action : {"start", "event", "playing"}) {
        s.Get("/" + action, [this, action](const httplib::Request& req, httplib::Response& res) {
            WriteAnswer(res, _stats.Record(action, req.get_param_value("sk"), RawQuery(req)));
        });
    }
    s.Get("/isg", [this](const httplib::Request&, httplib::Response& res) {
        WriteAnswer(res, {200, _options.locationAnswer});
    });
    if (_page) {
        for (const WebPageFiles::Route& route : WebPageFiles::ROUTES) {
            // Patterns are regular expressions: the page's files answer only their exact path.
            s.Get(route.path, [this](const httplib::Request& req, httplib::Response& res) {
                // Always asked again, so a rebuilt page shows on the next load; an unchanged
                // file costs a 304 and its headers.
                res.set_header("Cache-Control", "no-cache");
                const std::optional<WebPageFiles::FileAnswer> file =
                    _page->Answer(req.path, req.get_header_value("Accept-Encoding"),
                                  req.get_header_value("If-None-Match"));
                if (!file) {
                    WriteAnswer(res, {404, "not found\n"});
                    return;
                }
                if (!file->etag.empty()) {
                    res.set_header("ETag", file->etag);
                    res.set_header("Vary", "Accept-Encoding");
                }
                if (file->answer.status == 304) {
                    res.status = 304;
                    return;
                }
                if (!file->encoding.empty()) {
                    res.set_header("Content-Encoding", file->encoding);
                }
                WriteAnswer(res, file->answer);
            });
        }
    }
}

int ServicesServer::Bind(int port) {
    // The library listens with a backlog of 5: a burst of new connections (twenty clients at
    // once) then finds its handshakes dropped and reads nothing. Its listening socket is seen
    // here once, before it binds, and listening again on it widens the backlog.
    socket_t listening = INVALID_SOCKET;
    _server->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    if (port == 0) {
        _port = _server->bind_to_any_port("127.0.0.1");
    } else {
        _port = _server->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (_port >= 0 && listening != INVALID_SOCKET) {
        ::listen(listening, SOMAXCONN);
    }
    return _port;
}

void ServicesServer::Serve() {
    _server->listen_after_bind();
}

void ServicesServer::Start() {
    _thread = std::thread([this] { Serve(); });
    // Stop before the loop runs would not end it: wait until it does.
    while (!_server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServicesServer::Stop() {
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::string ServicesServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

}  // namespace kolbrisk::services
