#include "HonestClient.h"

#include <chrono>

#include "RawHttp.h"
#include "protocol/GlobalRankSerializer.h"

namespace kolbrisk::attack {

namespace {
constexpr auto INTERVAL = std::chrono::milliseconds(500);
constexpr auto GAME_TIMEOUT = std::chrono::milliseconds(5000);
// The honest players' own addresses (127.0.0.x): no attack uses them. Each sends a few of the
// games, as players do, so that none comes near a daily budget per client.
std::string Address(size_t game) {
    return "127.0.0." + std::to_string(game % 250 + 1);
}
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
        const std::string address = Address(_next);
        const std::string& body = _bodies[_next++];
        const auto start = std::chrono::steady_clock::now();
        due = start + INTERVAL;
        const HttpAnswer answer =
            Exchange(address, _port, Request("PUT", "/addscore/2/1", body), GAME_TIMEOUT);
        const auto rank = answer.status == 200
                              ? protocol::GlobalRankSerializer::Deserialize(answer.body)
                              : std::nullopt;
        HonestResult result;
        result.window = window;
        const auto took = std::chrono::steady_clock::now() - start;
        // Connecting counts: the game's time-out runs from the moment it starts to send.
        result.correct = rank && rank->CanShare() && took < GAME_TIMEOUT;
        result.milliseconds = std::chrono::duration<double, std::milli>(took).count();
        std::lock_guard<std::mutex> lock(_mutex);
        _results.push_back(result);
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace kolbrisk::attack
