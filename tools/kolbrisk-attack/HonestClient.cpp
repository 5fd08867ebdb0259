#include "HonestClient.h"

#include <chrono>

#include "RawHttp.h"
#include "protocol/GlobalRankSerializer.h"

namespace kolbrisk::attack {

namespace {
constexpr auto INTERVAL = std::chrono::milliseconds(500);
constexpr auto GAME_TIMEOUT = std::chrono::milliseconds(5000);
// The honest player's own address: no attack uses it.
constexpr const char* ADDRESS = "127.0.0.1";
}  // namespace

HonestClient::HonestClient(int port, std::vector<std::string> bodies)
    : _port(port), _bodies(std::move(bodies)), _thread([this] { Run(); }) {}

HonestClient::~HonestClient() {
    Stop();
}

void HonestClient::Resume(int window) {
    std::lock_guard<std::mutex> lock(_mutex);
    _window = window;
    _changed.notify_all();
}

void HonestClient::Pause() {
    std::unique_lock<std::mutex> lock(_mutex);
    _window = -1;
    _changed.wait(lock, [this] { return !_busy; });
}

void HonestClient::Stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _changed.notify_all();
    }
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::vector<HonestResult> HonestClient::Results() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _results;
}

void HonestClient::Run() {
    auto due = std::chrono::steady_clock::now();
    for (;;) {
        int window = -1;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _changed.wait_until(lock, due, [this] { return _stopping; });
            if (_stopping) {
                return;
            }
            _changed.wait(lock, [this] { return _stopping || _window >= 0; });
            if (_stopping) {
                return;
            }
            if (_next == _bodies.size()) {
                _ranOut = true;
                _changed.wait(lock, [this] { return _stopping; });
                return;
            }
            window = _window;
            _busy = true;
        }
        const std::string& body = _bodies[_next++];
        const auto start = std::chrono::steady_clock::now();
        due = start + INTERVAL;
        const HttpAnswer answer =
            Exchange(ADDRESS, _port, Request("PUT", "/addscore/2/1", body), GAME_TIMEOUT);
        const auto rank = answer.status == 200
                              ? protocol::GlobalRankSerializer::Deserialize(answer.body)
                              : std::nullopt;
        HonestResult result;
        result.window = window;
        result.correct = rank && rank->CanShare();
        result.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::lock_guard<std::mutex> lock(_mutex);
        _results.push_back(result);
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace kolbrisk::attack
