#include "services/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <unordered_map>

namespace services {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Type OIDs of the integer columns (pg_type.h).
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

// SQLSTATEs after which the whole transaction may simply run again.
bool isConflict(const std::string& state) {
    return state == "40001" || state == "40P01";
}

// A failed statement, with its SQLSTATE so conflicts can be told apart.
class PostgresError : public StoreError {
public:
    PostgresError(const std::string& message, std::string state)
        : StoreError(message), state_(std::move(state)) {}
    const std::string& state() const { return state_; }

private:
    std::string state_;
};

// "?" placeholders become "$1", "$2", ... (none stands inside a quoted literal).
std::string numberPlaceholders(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 1;
    bool quoted = false;
    for (char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) {
            out += '$';
            out += std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

void ignoreNotice(void*, const char*) {}

}  // namespace

// One server connection with its prepared statements, used by one thread at a time.
class PostgresStore::Connection : public StoreSession {
public:
    explicit Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw StoreError("cannot connect to PostgreSQL: " + trimmed(message));
        }
        // "already exists, skipping" and similar notices are not errors.
        PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
    }
    ~Connection() override { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A connection the server dropped is opened again (its statements are gone with it).
    void ensureOpen() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        statements_.clear();
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StoreError("cannot connect to PostgreSQL: " + trimmed(PQerrorMessage(conn_)));
    }

    std::vector<StoreRow> query(const std::string& sql, const std::vector<StoreValue>& params) override {
        const std::string& name = prepared(sql, params.size());
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<std::nullptr_t>(params[i])) continue;
            texts[i] = storeText(params[i]);
            values[i] = texts[i].c_str();
        }
        Result result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                     nullptr, nullptr, 0));
        check(result.get());
        std::vector<StoreRow> rows;
        const int count = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            StoreRow row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row.push_back(column(result.get(), r, c));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void exec(const char* sql) {
        Result result(PQexec(conn_, sql));
        check(result.get());
    }

    void rollback() { Result(PQexec(conn_, "ROLLBACK")); }

private:
    const std::string& prepared(const std::string& sql, size_t parameters) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(statements_.size() + 1);
        Result result(PQprepare(conn_, name.c_str(), numberPlaceholders(sql).c_str(),
                                static_cast<int>(parameters), nullptr));
        check(result.get());
        return statements_.emplace(sql, std::move(name)).first->second;
    }

    void check(PGresult* result) const {
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        if (!result) throw PostgresError(trimmed(PQerrorMessage(conn_)), "");
        // Only the primary message: the detail line may quote stored values.
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        throw PostgresError(primary ? primary : "statement failed", state ? state : "");
    }

    static StoreValue column(PGresult* result, int row, int c) {
        if (PQgetisnull(result, row, c)) return nullptr;
        const char* text = PQgetvalue(result, row, c);
        const Oid type = PQftype(result, c);
        if (type == kInt8 || type == kInt2 || type == kInt4)
            return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
        return std::string(text, static_cast<size_t>(PQgetlength(result, row, c)));
    }

    static std::string trimmed(std::string message) {
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        return message;
    }

    PGconn* conn_;
    std::unordered_map<std::string, std::string> statements_;
};

PostgresStore::PostgresStore(const std::string& conninfo, size_t maxConnections)
    : conninfo_(conninfo), maxConnections_(maxConnections == 0 ? 1 : maxConnections) {
    auto first = std::make_unique<Connection>(conninfo_);
    open_ = 1;
    idle_.push_back(std::move(first));
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::write(const Work& work) {
    transaction("BEGIN ISOLATION LEVEL READ COMMITTED", work, true);
}

void PostgresStore::read(const Work& work) {
    transaction("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work, false);
}

void PostgresStore::prepareSchema(const std::vector<std::string>& statements) {
    transaction(
        "BEGIN",
        [&](StoreSession& session) {
            // Processes starting together would race on the catalogue: one at a time.
            session.query("SELECT pg_advisory_xact_lock(7161255331)");
            for (const std::string& statement : statements) session.query(statement);
        },
        true);
}

void PostgresStore::transaction(const char* begin, const Work& work, bool retryConflicts) {
    constexpr int kAttempts = 8;
    std::unique_ptr<Connection> connection = lease();
    for (int attempt = 1;; ++attempt) {
        try {
            connection->ensureOpen();
            connection->exec(begin);
            work(*connection);
            connection->exec("COMMIT");
            giveBack(std::move(connection));
            return;
        } catch (const PostgresError& error) {
            connection->rollback();
            if (retryConflicts && isConflict(error.state()) && attempt < kAttempts) continue;
            giveBack(std::move(connection));
            throw;
        } catch (...) {
            connection->rollback();
            giveBack(std::move(connection));
            throw;
        }
    }
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::lease() {
    std::unique_lock<std::mutex> lock(lock_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
        std::unique_ptr<Connection> connection = std::move(idle_.back());
        idle_.pop_back();
        return connection;
    }
    ++open_;
    lock.unlock();
    try {
        return std::make_unique<Connection>(conninfo_);
    } catch (...) {
        lock.lock();
        --open_;
        returned_.notify_one();
        throw;
    }
}

void PostgresStore::giveBack(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard<std::mutex> lock(lock_);
        idle_.push_back(std::move(connection));
    }
    returned_.notify_one();
}

}  // namespace services
