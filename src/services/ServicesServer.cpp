#include "services/ServicesServer.h"

#include <httplib.h>

#include <chrono>

#include "scores/ScoreSender.h"
#include "services/WebPages.h"
#include "shell/AboutPanel.h"

namespace kolbrisk::services {

namespace {

void Send(httplib::Response& response, const ServiceAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
}

// The query as it arrived, without "?".
std::string RawQuery(const httplib::Request& request) {
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

}  // namespace

ServicesServer::ServicesServer(ServiceStore& store, ServicesOptions options, ServiceClock now)
    : _store(store),
      _options(std::move(options)),
      _scores(store, now),
      _stats(store, now),
      _page(_options.webDir.empty() ? std::nullopt
                                    : std::optional<WebPageFiles>(std::in_place, _options.webDir)),
      _server(std::make_unique<httplib::Server>()) {
    _server->set_payload_max_length(MAX_BODY);
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    Route();
}

ServicesServer::~ServicesServer() {
    Stop();
}

void ServicesServer::Route() {
    httplib::Server& s = *_server;
    s.Put(scores::ScoreSender::PATH, [this](const httplib::Request& req, httplib::Response& res) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(req.body.data());
        Send(res, _scores.Submit(std::span<const uint8_t>(bytes, req.body.size())));
    });
    s.Put("/share", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, _scores.ShareLink(req.body));
    });
    s.Get(R"(/s/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, _scores.SharePage(req.matches[1]));
    });
    s.Get(std::string(shell::AboutPanel::POLICY_PATH),
          [](const httplib::Request&, httplib::Response& res) {
              Send(res, {200, WebPages::PrivacyPolicyPage(), "text/html; charset=utf-8"});
          });
    s.Get("/init",
          [this](const httplib::Request&, httplib::Response& res) { Send(res, _stats.Init()); });
    for (const std::string action : {"start", "event", "playing"}) {
        s.Get("/" + action, [this, action](const httplib::Request& req, httplib::Response& res) {
            Send(res, _stats.Record(action, req.get_param_value("sk"), RawQuery(req)));
        });
    }
    s.Get("/isg", [this](const httplib::Request&, httplib::Response& res) {
        Send(res, {200, _options.locationAnswer});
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
                    Send(res, {404, "not found\n"});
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
                Send(res, file->answer);
            });
        }
    }
}

int ServicesServer::Bind(int port) {
    if (port == 0) {
        _port = _server->bind_to_any_port("127.0.0.1");
    } else {
        _port = _server->bind_to_port("127.0.0.1", port) ? port : -1;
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
