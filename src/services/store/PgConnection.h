// One libpq connection to the shared store's database and the results read from it, owned as
// values: a connection is closed and a result cleared when it goes. Statements are prepared once
// per connection and run with bound parameters only, never assembled from a client's text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace kolbrisk::services {

// One bound parameter: text, binary bytes (a bytea), or NULL.
struct PgParam {
    std::string bytes;
    bool binary = false;
    bool null = false;

    static PgParam Int(int64_t value) { return {std::to_string(value)}; }
    static PgParam Text(std::string text) { return {std::move(text)}; }
    static PgParam Bytes(std::span<const uint8_t> bytes) {
        return {std::string(bytes.begin(), bytes.end()), true};
    }
    static PgParam OptionalInt(std::optional<int32_t> value) {
        return value ? Int(*value) : PgParam{{}, false, true};
    }
};

class PgResult {
public:
    explicit PgResult(pg_result* result) : _result(result) {}
    ~PgResult();
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    bool Ok() const;
    // The statement broke a unique index: a refusal by the schema, not a failure of the store.
    bool UniqueViolation() const;
    int Rows() const;
    // Rows an INSERT, UPDATE or DELETE changed.
    int64_t Affected() const;
    bool IsNull(int row, int column) const;
    int64_t Int(int row, int column) const;
    std::string Text(int row, int column) const;
    // A bytea column, which the server sends in its hex text form.
    std::vector<uint8_t> Bytes(int row, int column) const;

private:
    pg_result* _result;
};

struct PgStatement {
    const char* name;
    std::string sql;
};

class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Connects afresh to `url` (a libpq URI); false with `error` set.
    bool Connect(const std::string& url, std::string& error);
    // Prepares each statement under its name; false with `error` set.
    bool Prepare(const std::vector<PgStatement>& statements, std::string& error);
    // Connected, and the statements prepared on this very connection.
    bool Ready() const;
    // Whether the link itself still stands (a statement's error may have left it standing).
    bool Alive() const;

    std::unique_ptr<PgResult> Run(const char* name, const std::vector<PgParam>& params);
    // A statement that is not prepared, its values bound all the same.
    std::unique_ptr<PgResult> RunText(const std::string& sql, const std::vector<PgParam>& params = {});
    std::string Error() const;

private:
    pg_conn* _conn = nullptr;
    bool _prepared = false;
};

}  // namespace kolbrisk::services
