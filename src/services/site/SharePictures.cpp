#include "services/site/SharePictures.h"

#include "core/GameCore.h"
#include "engine/Log.h"
#include "protocol/ScoreSubmission.h"
#include "services/check/ScoreService.h"

namespace kolbrisk::services {

SharePictures::SharePictures(ServiceStore& store, SharePicturesOptions options, ServiceClock now)
    : _store(store), _options(std::move(options)), _now(now), _picture(_options.fontFolder) {
    if (!_picture.HasFont()) {
        engine::Log("DejaVu Sans not found in " + _options.fontFolder.string() +
                    ": share pictures are drawn without their numbers");
    }
}

std::optional<std::string> SharePictures::PublicOrigin(std::string_view text) {
    if (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    size_t hostStart = 0;
    if (text.starts_with("https://")) {
        hostStart = 8;
    } else if (text.starts_with("http://")) {
        hostStart = 7;
    } else {
        return std::nullopt;
    }
    const std::string_view host = text.substr(hostStart);
    // Letters, digits, dots and hyphens, a port after a colon, or an IPv6 address in brackets:
    // no path, query, user or space.
    const bool plain = !host.empty() && host.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789.-:[]") == std::string_view::npos;
    if (!plain || host.front() == '.' || host.front() == '-' || host.front() == ':') {
        return std::nullopt;
    }
    return std::string(text);
}

std::string SharePictures::PathOf(const std::string& shareId) {
    return "/s/" + shareId + "/board.png";
}

std::shared_ptr<const std::string> SharePictures::Cached(const std::string& shareId) {
    const std::lock_guard lock(_mutex);
    const auto it = _pictures.find(shareId);
    return it == _pictures.end() ? nullptr : it->second;
}

int64_t SharePictures::TakeDrawing(const std::string& client) {
    const std::lock_guard lock(_mutex);
    const int64_t now = _now();
    // One window for everyone: the counts go with it, so they hold no more clients than
    // reached the services in one window.
    if (now >= _windowStart + _options.windowSeconds || now < _windowStart) {
        _windowStart = now;
        _drawings.clear();
    }
    int& drawn = _drawings[client];
    if (drawn >= _options.drawingsPerClient) {
        return std::max<int64_t>(1, _windowStart + _options.windowSeconds - now);
    }
    ++drawn;
    return 0;
}

void SharePictures::Keep(const std::string& shareId, std::shared_ptr<const std::string> picture) {
    const std::lock_guard lock(_mutex);
    if (!_pictures.emplace(shareId, std::move(picture)).second) {
        return;  // drawn twice at once; the first one stays
    }
    _keptOrder.push_back(shareId);
    while (_keptOrder.size() > _options.cached) {
        _pictures.erase(_keptOrder.front());
        _keptOrder.pop_front();
    }
}

ServiceAnswer SharePictures::Answer(const std::string& shareId, const std::string& client) {
    if (!ScoreService::IsShareId(shareId)) {
        return {404, "unknown share id\n"};
    }
    if (const std::shared_ptr<const std::string> kept = Cached(shareId)) {
        return {200, *kept, PNG_TYPE};
    }
    // Counted before the store is asked: an id that names no game costs a lookup, and walking
    // through ids is what the limit is for.
    if (const int64_t wait = TakeDrawing(client); wait > 0) {
        return {429, "too many pictures drawn, try again later\n", "text/plain; charset=utf-8",
                static_cast<int>(wait)};
    }
    const std::optional<StoredScore> stored = _store.FindByShareId(shareId);
    if (!stored) {
        return {404, "unknown share id\n"};
    }
    const std::optional<protocol::ScoreSubmission> game =
        protocol::ScoreSubmission::ReadBody(stored->body);
    if (!game) {
        return {500, "the stored game could not be read\n"};
    }
    // The stored game was checked on the way in; replaying it the way the check did gives the
    // board it ended on. A game that no longer replays (a rule changed since) is an error here,
    // never a wrong picture.
    core::GameCore core;
    try {
        core.NewGame(game->seed);
        for (const core::TurnData& turn : game->turns) {
            core.Play(turn.Tile1Idx, turn.Tile2Idx);
        }
    } catch (const std::exception&) {
        return {500, "the stored game does not replay\n"};
    }
    const std::vector<uint8_t> png =
        _picture.Draw(core.Cells(), {core.Score(), core.MaxNumber(), stored->moves});
    if (png.empty()) {
        return {500, "the picture could not be made\n"};
    }
    auto picture = std::make_shared<const std::string>(png.begin(), png.end());
    Keep(shareId, picture);
    return {200, *picture, PNG_TYPE};
}

}  // namespace kolbrisk::services
