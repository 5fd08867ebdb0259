// GET /s/<id>/board.png: the picture of a shared game's final board, replayed from the stored
// game on the core. A drawing costs milliseconds, so pictures are kept per share id (the most
// recent few hundred), and each client (as the services count clients) may have only so many
// drawn per minute: walking through share ids cannot keep the services drawing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/http/ServiceAnswer.h"
#include "services/operations/ServiceClock.h"
#include "services/site/BoardPicture.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

struct SharePicturesOptions {
    size_t cached = 512;         // pictures kept, about 50 kB each
    int drawingsPerClient = 20;  // pictures drawn for one client per window
    int64_t windowSeconds = 60;
    std::filesystem::path fontFolder = BoardPicture::SYSTEM_FONT_FOLDER;
};

class SharePictures {
public:
    static constexpr const char* PNG_TYPE = "image/png";

    SharePictures(ServiceStore& store, SharePicturesOptions options = {},
                  ServiceClock now = SystemNow);

    // The picture of share id `shareId` for `client` (its ClientShare): 200 with the PNG, 404
    // for no such game, 429 with Retry-After when the picture is not kept and the client has
    // had its drawings of this window.
    ServiceAnswer Answer(const std::string& shareId, const std::string& client);

    // An origin as the operator gives it, "https://host[:port]" (a final "/" dropped); none for
    // anything else, so nothing but an origin ever lands in a page's tags.
    static std::optional<std::string> PublicOrigin(std::string_view text);
    // The path of a share id's picture, "/s/<id>/board.png".
    static std::string PathOf(const std::string& shareId);

private:
    std::shared_ptr<const std::string> Cached(const std::string& shareId);
    // Counts a drawing for `client`; the seconds it must wait when it has none left, else 0.
    int64_t TakeDrawing(const std::string& client);
    void Keep(const std::string& shareId, std::shared_ptr<const std::string> picture);

    ServiceStore& _store;
    SharePicturesOptions _options;
    ServiceClock _now;
    BoardPicture _picture;

    std::mutex _mutex;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> _pictures;
    std::deque<std::string> _keptOrder;  // oldest first, for the bound
    int64_t _windowStart = 0;
    std::unordered_map<std::string, int> _drawings;  // this window's, per client
};

}  // namespace kolbrisk::services
