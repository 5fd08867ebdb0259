// A shared link's preview: the score page's Open Graph and Twitter card tags, the board picture
// decoded and held against the core's own board cell by cell, the bound on drawings per client,
// and picture addresses built from the configured origin only.
#include <gtest/gtest.h>
#include <httplib.h>
#include <png.h>

#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "core/GameCore.h"
#include "protocol/BoardPalette.h"
#include "protocol/GlobalRankSerializer.h"
#include "scores/ScoreSender.h"
#include "services/site/BoardPicture.h"
#include "services/site/SharePictures.h"
#include "services/site/WebPages.h"

namespace kolbrisk::services {
namespace {

using protocol::BoardPalette;
using Rgb8 = std::array<uint8_t, 3>;

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb8 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Decoded> DecodePng(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGB;
    Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height),
                    std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

std::string Meta(const std::string& attribute, const std::string& name, const std::string& value) {
    return "<meta " + attribute + "=\"" + name + "\" content=\"" + value + "\">";
}

TEST(SharePreviewTest, TagsNameScoreHighestNumberMovesAndThePictureOnlyWithAnAddress) {
    ScorePageData data{12345, 14, 1766636400, 50, 3, "Ab3xYz", 312, ""};
    const std::string title = "Kolbrisk: 12 345 points";
    const std::string description = "Highest number 14 in 312 moves.";
    for (const std::string& imageUrl :
         {std::string(), std::string("https://k.example/s/Ab3xYz/board.png")}) {
        SCOPED_TRACE(imageUrl);
        data.imageUrl = imageUrl;
        const std::string page = WebPages::ScorePage(data);
        const size_t headEnd = page.find("</head>");
        ASSERT_NE(headEnd, std::string::npos);
        for (const std::string& tag :
             {Meta("property", "og:title", title), Meta("name", "twitter:title", title),
              Meta("property", "og:description", description),
              Meta("name", "twitter:description", description)}) {
            const size_t at = page.find(tag);
            EXPECT_LT(at, headEnd) << tag;
        }
        // The page's own picture is relative, on whatever origin shows the page.
        EXPECT_NE(page.find(R"(<img id="board" src="/s/Ab3xYz/board.png")"), std::string::npos);
        EXPECT_LT(page.find("id=\"board\""), page.find("id=\"score\""))
            << "the board stands above the score";
        if (imageUrl.empty()) {
            EXPECT_EQ(page.find("og:image"), std::string::npos);
            EXPECT_EQ(page.find("twitter:image"), std::string::npos);
            EXPECT_NE(page.find(Meta("name", "twitter:card", "summary")), std::string::npos);
        } else {
            EXPECT_NE(page.find(Meta("property", "og:image", imageUrl)), std::string::npos);
            EXPECT_NE(page.find(Meta("name", "twitter:image", imageUrl)), std::string::npos);
            EXPECT_NE(page.find(Meta("name", "twitter:card", "summary_large_image")),
                      std::string::npos);
            EXPECT_NE(page.find(Meta("property", "og:image:width", "1200")), std::string::npos);
        }
    }
}

TEST(SharePreviewTest, OnlyAnOriginIsTakenForThePublicAddress) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://kolbrisk.example", "https://kolbrisk.example"},
        {"https://kolbrisk.example/", "https://kolbrisk.example"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://[::1]:8443", "https://[::1]:8443"},
        {"kolbrisk.example", std::nullopt},
        {"ftp://kolbrisk.example", std::nullopt},
        {"https://", std::nullopt},
        {"https://kolbrisk.example/path", std::nullopt},
        {"https://a.example\" onload=\"x", std::nullopt},
        {"https://user@kolbrisk.example", std::nullopt},
        {"https://kolbrisk.example?q", std::nullopt},
    };
    for (const auto& [text, origin] : cases) {
        EXPECT_EQ(SharePictures::PublicOrigin(text), origin) << text;
    }
}

struct SharedGame {
    test::Services services;
    httplib::Client client;
    std::string shareId;

    explicit SharedGame(const std::string& publicOrigin = "")
        : services(Options(publicOrigin)), client(services.BaseUrl()) {
        const std::vector<uint8_t> body =
            test::SubmissionBody(test::SelfPlayedGames().front(), test::KeyFor(7));
        const httplib::Result stored =
            client.Put(scores::ScoreSender::PATH, reinterpret_cast<const char*>(body.data()),
                       body.size(), "application/octet-stream");
        if (!stored || stored->status != 200) {
            throw std::runtime_error("the game was not stored");
        }
        shareId = protocol::GlobalRankSerializer::Deserialize(stored->body)->ShareId;
    }

    static ServicesOptions Options(const std::string& publicOrigin) {
        ServicesOptions options;
        options.scores.publicOrigin = publicOrigin;
        return options;
    }

    httplib::Result Picture(const std::string& id, const std::string& client) {
        return this->client.Get(SharePictures::PathOf(id), {{"X-Real-IP", client}});
    }
};

TEST(SharePreviewTest, ThePictureIsTheCoresFinalBoardInTheGamesPalette) {
    SharedGame shared;
    const httplib::Result answer = shared.Picture(shared.shareId, "192.0.2.1");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "image/png");
    const std::optional<Decoded> picture = DecodePng(answer->body);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1200);
    ASSERT_EQ(picture->height, 630);

    const test::PlayedGame& game = test::SelfPlayedGames().front();
    core::GameCore core;
    core.NewGame(game.seed);
    for (const auto& turn : game.moves) {
        core.Play(turn.Tile1Idx, turn.Tile2Idx);
    }
    ASSERT_TRUE(core.IsGameOver());
    const core::Board& board = core.Cells();
    int tiles = 0;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            SCOPED_TRACE("cell " + std::to_string(x) + ", " + std::to_string(y));
            const core::CoreTile& tile = board[board.Index(x, y)];
            const engine::Color color =
                tile ? BoardPalette::TileColor(tile.number) : BoardPalette::EMPTY_CELL;
            const BoardPicture::Square square = BoardPicture::CellSquare(board, x, y);
            const int middle = square.top + square.size / 2;
            // The tile's own colour on its middle row, left of where a number's ink can reach.
            EXPECT_EQ(picture->At(square.left + square.size / 10, middle),
                      BoardPicture::Rgb(color));
            // The number's ink in the middle of the tile: its own colour, fully covered at least
            // once; an empty cell has none.
            const Rgb8 ink = BoardPicture::Rgb(BoardPalette::NumberColorOn(color));
            bool inked = false;
            for (int py = square.top + square.size / 4; py < square.top + 3 * square.size / 4;
                 ++py) {
                for (int px = square.left + square.size / 4; px < square.left + 3 * square.size / 4;
                     ++px) {
                    inked = inked || picture->At(px, py) == ink;
                }
            }
            EXPECT_EQ(inked, static_cast<bool>(tile));
            tiles += tile ? 1 : 0;
        }
    }
    EXPECT_GT(tiles, 0) << "a finished game's board holds tiles";
}

TEST(SharePreviewTest, UncachedDrawingsAreBoundPerClientAndCachedOnesAreNot) {
    SharedGame shared;
    const int limit = SharePicturesOptions{}.drawingsPerClient;
    // The real game drawn once, then ids that name no game: each still counts, as walking
    // through ids would.
    ASSERT_EQ(shared.Picture(shared.shareId, "192.0.2.7")->status, 200);
    for (int k = 1; k < limit; ++k) {
        ASSERT_EQ(shared.Picture("Nosuch" + std::to_string(k), "192.0.2.7")->status, 404) << k;
    }
    const httplib::Result refused = shared.Picture("Nosuchmore", "192.0.2.7");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    const int retryAfter = std::atoi(refused->get_header_value("Retry-After").c_str());
    EXPECT_GE(retryAfter, 1);
    EXPECT_LE(retryAfter, SharePicturesOptions{}.windowSeconds);

    // A kept picture costs no drawing.
    EXPECT_EQ(shared.Picture(shared.shareId, "192.0.2.7")->status, 200);
    // Another client has its own count; an IPv6 client is counted by its /64.
    EXPECT_EQ(shared.Picture("Nosuchmore", "192.0.2.8")->status, 404);
    for (int k = 0; k < limit; ++k) {
        ASSERT_EQ(
            shared.Picture("Other" + std::to_string(k), "2001:db8:1:2::" + std::to_string(k + 1))
                ->status,
            404);
    }
    EXPECT_EQ(shared.Picture("Otherone", "2001:db8:1:2:ffff::1")->status, 429);
    EXPECT_EQ(shared.Picture("Otherone", "2001:db8:1:3::1")->status, 404);

    // The next window draws again.
    shared.services.now += SharePicturesOptions{}.windowSeconds;
    EXPECT_EQ(shared.Picture("Nosuchmore", "192.0.2.7")->status, 404);
}

TEST(SharePreviewTest, ThePicturesAddressIsTheConfiguredOriginWhateverTheHost) {
    const std::string forged = "attacker.example";
    {
        SharedGame shared("https://kolbrisk.example");
        const httplib::Result page = shared.client.Get(
            "/s/" + shared.shareId, {{"Host", forged}, {"X-Forwarded-Host", forged}});
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        EXPECT_NE(
            page->body.find(Meta("property", "og:image",
                                 "https://kolbrisk.example/s/" + shared.shareId + "/board.png")),
            std::string::npos)
            << page->body;
        EXPECT_EQ(page->body.find(forged), std::string::npos);
    }
    {
        SharedGame shared;
        const httplib::Result page = shared.client.Get("/s/" + shared.shareId, {{"Host", forged}});
        ASSERT_TRUE(page);
        ASSERT_EQ(page->status, 200);
        EXPECT_EQ(page->body.find("og:image"), std::string::npos) << "no origin, no guess";
        EXPECT_EQ(page->body.find(forged), std::string::npos);
        EXPECT_NE(page->body.find("<meta property=\"og:title\" content=\"Kolbrisk: "),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace kolbrisk::services
