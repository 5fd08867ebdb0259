// The score submission body: layout byte for byte, masking, checksum, caps, and reading it back.
#include "protocol/ScoreSubmission.h"

#include <gtest/gtest.h>

#include "protocol/ScoresClientUtils.h"

namespace kolbrisk::scores {
namespace {

using Bytes = std::vector<uint8_t>;

protocol::ScoreSubmission KnownGame() {
    protocol::ScoreSubmission game;
    game.random1 = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    game.random2 = {0xAA, 0xBB, 0xCC, 0xDD};
    game.gameNumber = 7;
    game.score = 1234;
    game.maxNumber = 300;
    game.seed = -2;
    game.turns = {{3, 9, 30}, {12, 13, -5}};
    return game;
}

TEST(ScoreSubmissionTest, BodyMatchesTheWireLayoutByteForByte) {
    struct Case {
        const char* name;
        protocol::ScoreSubmission game;
        Bytes expected;
    };
    protocol::ScoreSubmission untouched;  // an all-zero key leaves the payload readable as it is
    untouched.gameNumber = 30001;
    untouched.maxNumber = 300;
    untouched.seed = 1;
    const Case cases[] = {
        {"two moves, masked",
         KnownGame(),
         {
             0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,  // key
             0xAA, 0xBB, 0xCC, 0xDD,                                      // tag
             0x01, 0x05,                                                  // game 7 (00 07) ^ 01 02
             0x03, 0x04, 0x01, 0xD4,  // score 1234 (00 00 04 D2) ^ 03 04 05 06
             0x2B,                    // 300 -> 44 (2C) ^ 07
             0xF7, 0xF6, 0xF5, 0xFF,  // seed -2 (FF FF FF FE) ^ 08 09 0A 01
             0x01, 0x0A, 0x04, 0x1B,  // move 3, 9, 30 (03 09 00 1E) ^ 02 03 04 05
             0x0A, 0x0A, 0xF7, 0xF2,  // move 12, 13, -5 (0C 0D FF FB) ^ 06 07 08 09
             0xE0, 0xA6, 0xDA, 0x89,  // Fletcher-32 of the 33 bytes above
         }},
        {"no moves, game number capped",
         untouched,
         {
             0,    0,    0,    0,    0, 0, 0,    0,
             0,    0,    0,    0,    0, 0, 0x75, 0x30,  // 30001 sent as 30000
             0x00, 0x00, 0x00, 0x00,                    // score
             0x2C,                                      // 300 -> 44
             0x00, 0x00, 0x00, 0x01,                    // seed
             0x44, 0x23, 0xA2, 0x30,
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.game.BuildBody(), c.expected) << c.name;
    }
}

TEST(ScoreSubmissionTest, LengthIs29PlusFourPerMove) {
    protocol::ScoreSubmission game = KnownGame();
    for (size_t moves : {0u, 1u, 37u}) {
        game.turns.assign(moves, core::TurnData{1, 2, 3});
        EXPECT_EQ(game.BuildBody().size(), 29 + 4 * moves);
    }
}

TEST(ScoreSubmissionTest, ChecksumCoversTheMaskedBytes) {
    Bytes body = KnownGame().BuildBody();
    std::span<const uint8_t> signedPart(body.data(), body.size() - 4);
    std::array<uint8_t, 4> checksum = protocol::ScoresClientUtils::CalculateChecksum(signedPart);
    EXPECT_TRUE(std::equal(checksum.begin(), checksum.end(), body.end() - 4));

    // The same bytes with the payload left unmasked: a checksum over these would differ.
    protocol::ScoreSubmission clear = KnownGame();
    clear.random1 = {};
    Bytes unmasked = clear.BuildBody();
    std::array<uint8_t, 10> key = KnownGame().random1;
    std::copy(key.begin(), key.end(), unmasked.begin());
    EXPECT_NE(
        protocol::ScoresClientUtils::CalculateChecksum({unmasked.data(), unmasked.size() - 4}),
        checksum);
}

TEST(ScoreSubmissionTest, KeyInTheBodyUndoesTheMasking) {
    protocol::ScoreSubmission game = KnownGame();
    for (int round = 0; round < 5; ++round) {
        Bytes key = protocol::ScoresClientUtils::GetRandomBytes(10);
        std::copy(key.begin(), key.end(), game.random1.begin());
        Bytes tag = protocol::ScoresClientUtils::GetRandomBytes(4);
        std::copy(tag.begin(), tag.end(), game.random2.begin());
        game.maxNumber = 44;
        std::optional<protocol::ScoreSubmission> read =
            protocol::ScoreSubmission::ReadBody(game.BuildBody());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->random1, game.random1);
        EXPECT_EQ(read->random2, game.random2);
        EXPECT_EQ(read->gameNumber, game.gameNumber);
        EXPECT_EQ(read->score, game.score);
        EXPECT_EQ(read->maxNumber, game.maxNumber);
        EXPECT_EQ(read->seed, game.seed);
        EXPECT_EQ(read->turns, game.turns);
    }
}

TEST(ScoreSubmissionTest, DamagedOrMisSizedBodiesAreNotRead) {
    Bytes body = KnownGame().BuildBody();
    for (size_t i = 0; i < body.size(); ++i) {
        Bytes damaged = body;
        damaged[i] ^= 0x10;
        EXPECT_FALSE(protocol::ScoreSubmission::ReadBody(damaged).has_value()) << "byte " << i;
    }
    EXPECT_FALSE(protocol::ScoreSubmission::ReadBody(Bytes(28)).has_value());
    Bytes longer = body;
    longer.push_back(0);
    EXPECT_FALSE(protocol::ScoreSubmission::ReadBody(longer).has_value());
}

}  // namespace
}  // namespace kolbrisk::scores
