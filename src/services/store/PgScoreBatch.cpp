#include "services/store/PgScoreBatch.h"

#include <functional>

namespace kolbrisk::services {

namespace {

// One element of an array literal, quoted: inside the quotes only `"` and `\` need escaping.
void Quoted(std::string& to, const std::string& text) {
    to += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            to += '\\';
        }
        to += c;
    }
    to += '"';
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text = "\\x";
    text.reserve(2 + 2 * bytes.size());
    for (const uint8_t b : bytes) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 0xF];
    }
    return text;
}

// The array literal of one column, its element for each score given by `element` (none: NULL).
PgParam Column(std::span<const StoredScore* const> scores,
               const std::function<std::optional<std::string>(const StoredScore&)>& element) {
    std::string literal = "{";
    for (size_t i = 0; i < scores.size(); ++i) {
        if (i > 0) {
            literal += ',';
        }
        const std::optional<std::string> value = element(*scores[i]);
        if (value) {
            Quoted(literal, *value);
        } else {
            literal += "NULL";
        }
    }
    literal += '}';
    return PgParam::Text(std::move(literal));
}

std::optional<std::string> Number(std::optional<int64_t> value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

}  // namespace

std::string PgScoreBatch::Sql(const std::string& lock) {
    return "WITH writing AS (SELECT pg_advisory_xact_lock_shared(" + lock +
           ")) INSERT INTO scores (share_id, created_at, score, max_number, seed, game_number, "
           "moves, digest, check_score, check_max_number, body) "
           "SELECT g.share_id, g.created_at, g.score, g.max_number, g.seed, g.game_number, "
           "g.moves, g.digest, g.check_score, g.check_max_number, g.body FROM writing, "
           "unnest($1::text[], $2::bigint[], $3::integer[], $4::integer[], $5::integer[], "
           "$6::integer[], $7::integer[], $8::bytea[], $9::integer[], $10::integer[], "
           "$11::bytea[]) WITH ORDINALITY AS g(share_id, created_at, score, max_number, seed, "
           "game_number, moves, digest, check_score, check_max_number, body, n) "
           "ORDER BY g.n ON CONFLICT DO NOTHING RETURNING share_id, digest";
}

std::vector<PgParam> PgScoreBatch::Params(std::span<const StoredScore* const> scores) {
    using S = const StoredScore&;
    return {
        Column(scores, [](S s) { return std::optional<std::string>(s.shareId); }),
        Column(scores, [](S s) { return Number(s.createdAt); }),
        Column(scores, [](S s) { return Number(s.score); }),
        Column(scores, [](S s) { return Number(s.maxNumber); }),
        Column(scores, [](S s) { return Number(s.seed); }),
        Column(scores, [](S s) { return Number(s.gameNumber); }),
        Column(scores, [](S s) { return Number(s.moves); }),
        Column(scores, [](S s) { return std::optional<std::string>(Hex(s.digest)); }),
        Column(scores, [](S s) { return s.checkScore ? Number(*s.checkScore) : std::nullopt; }),
        Column(scores,
               [](S s) { return s.checkMaxNumber ? Number(*s.checkMaxNumber) : std::nullopt; }),
        Column(scores, [](S s) { return std::optional<std::string>(Hex(s.body)); }),
    };
}

}  // namespace kolbrisk::services
