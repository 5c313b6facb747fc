#include "services/PostgresStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

using Clock = std::chrono::steady_clock;

// SQLSTATEs after which the whole transaction may simply run again.
bool isConflict(const std::string& state) {
    return state == "40001" || state == "40P01";
}

// SQLSTATEs of a server that cannot serve now: connection failures (class 08), shutting down or
// starting (57P0x), a cancelled statement (57014, statement_timeout), out of connections or disk
// (class 53).
bool isUnavailable(const std::string& state) {
    return state.rfind("08", 0) == 0 || state.rfind("57P0", 0) == 0 || state == "57014" ||
           state.rfind("53", 0) == 0;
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
        // A doubled quote inside a literal flips the flag twice and so leaves it unchanged. "a = ?
        // AND b = ?" becomes "a = $1 AND b = $2".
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

std::string trimmed(std::string message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// Waits until `socket` is ready for reading (or writing) or `deadline` passes; false then.
bool waitFor(int socket, bool forWriting, Clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{socket, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        const int got = ::poll(&ready, 1, static_cast<int>(std::min<int64_t>(left.count() + 1, INT32_MAX)));
        if (got > 0) return true;
        if (got < 0 && errno != EINTR) return true;  // let libpq see and report the failure
    }
}

}  // namespace

// One server connection with its prepared statements, used by one thread at a time. Every call
// to the server waits at most its limit; a connection that timed out or broke is closed, and
// opened again when it is next used.
class PostgresStore::Connection : public StoreSession {
public:
    Connection(const std::string& conninfo, const PostgresLimits& limits)
        : conninfo_(conninfo), limits_(limits) {
        open();
    }
    ~Connection() override { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void ensureOpen() {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
        close();
        open();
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
        const Result result = run(PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                                      values.data(), nullptr, nullptr, 0));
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

    void exec(const char* sql) { run(PQsendQuery(conn_, sql)); }

    // After a failure: nothing to roll back on a connection that is gone.
    void rollback() {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return;
        try {
            exec("ROLLBACK");
        } catch (const StoreError&) {
            close();
        }
    }

private:
    void open() {
        const char* keys[] = {"dbname", nullptr};
        const char* values[] = {conninfo_.c_str(), nullptr};
        conn_ = PQconnectStartParams(keys, values, 1);
        if (!conn_) throw StoreUnavailable("cannot connect to PostgreSQL: out of memory");
        const Clock::time_point deadline = Clock::now() + limits_.connect;
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED || PQstatus(conn_) == CONNECTION_BAD) {
                const std::string message = trimmed(PQerrorMessage(conn_));
                close();
                throw StoreUnavailable("cannot connect to PostgreSQL: " + message);
            }
            if (!waitFor(PQsocket(conn_), state == PGRES_POLLING_WRITING, deadline)) {
                close();
                throw StoreUnavailable("PostgreSQL did not accept a connection within " +
                                       std::to_string(limits_.connect.count()) + " ms");
            }
            state = PQconnectPoll(conn_);
        }
        // "already exists, skipping" and similar notices are not errors.
        PQsetNoticeProcessor(conn_, ignoreNotice, nullptr);
        exec(("SET statement_timeout = " + std::to_string(limits_.statement.count())).c_str());
    }

    void close() {
        PQfinish(conn_);
        conn_ = nullptr;
        statements_.clear();
    }

    // The last result of what `sent` started, checked. Waits at most the statement limit and a
    // grace for the server's own cancel to arrive; then the connection is given up.
    Result run(int sent) {
        if (!sent) fail(nullptr);
        const Clock::time_point deadline = Clock::now() + limits_.statement + std::chrono::milliseconds(500);
        Result last;
        for (;;) {
            while (PQisBusy(conn_)) {
                if (!waitFor(PQsocket(conn_), false, deadline)) {
                    close();
                    throw StoreUnavailable("PostgreSQL did not answer within " +
                                           std::to_string(limits_.statement.count()) + " ms");
                }
                if (!PQconsumeInput(conn_)) fail(nullptr);
            }
            PGresult* next = PQgetResult(conn_);
            if (!next) break;
            last.reset(next);
            const ExecStatusType status = PQresultStatus(next);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                // Drain what follows so the connection can take the next statement.
                while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
                fail(next);
            }
        }
        if (!last) fail(nullptr);
        return last;
    }

    const std::string& prepared(const std::string& sql, size_t parameters) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        std::string name = "s" + std::to_string(statements_.size() + 1);
        run(PQsendPrepare(conn_, name.c_str(), numberPlaceholders(sql).c_str(), static_cast<int>(parameters),
                          nullptr));
        return statements_.emplace(sql, std::move(name)).first->second;
    }

    // Throws for a failed `result`, or for a failure of the connection itself (no result).
    [[noreturn]] void fail(PGresult* result) {
        if (!result || PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = trimmed(PQerrorMessage(conn_));
            if (PQstatus(conn_) != CONNECTION_OK) {
                close();
                throw StoreUnavailable("PostgreSQL connection lost: " + message);
            }
            throw PostgresError(message.empty() ? "statement failed" : message, "");
        }
        // Only the primary message: the detail line may quote stored values.
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char* field = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string message = primary ? primary : "statement failed";
        const std::string state = field ? field : "";
        if (isUnavailable(state)) throw StoreUnavailable(message);
        throw PostgresError(message, state);
    }

    static StoreValue column(PGresult* result, int row, int c) {
        if (PQgetisnull(result, row, c)) return nullptr;
        const char* text = PQgetvalue(result, row, c);
        const Oid type = PQftype(result, c);
        if (type == kInt8 || type == kInt2 || type == kInt4)
            return static_cast<int64_t>(std::strtoll(text, nullptr, 10));
        return std::string(text, static_cast<size_t>(PQgetlength(result, row, c)));
    }

    std::string conninfo_;
    PostgresLimits limits_;
    PGconn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
};

PostgresStore::PostgresStore(const std::string& conninfo, PostgresLimits limits)
    : conninfo_(conninfo),
      limits_(limits),
      pool_([this] { return std::make_unique<Connection>(conninfo_, limits_); },
            limits.connections == 0 ? 1 : limits.connections, limits.poolWait) {
    pool_.adopt(std::make_unique<Connection>(conninfo_, limits_));
}

// Defined here because destroying the idle connections needs the complete Connection type, which
// the header only declares.
PostgresStore::~PostgresStore() = default;

// The work may run several times, so whatever it changes outside the session must tolerate being
// done again.
void PostgresStore::write(const Work& work) {
    transaction("BEGIN ISOLATION LEVEL READ COMMITTED", work, true);
}

// Repeatable read gives all statements of the work the same snapshot, so counts and rows read
// separately agree.
void PostgresStore::read(const Work& work) {
    transaction("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", work, false);
}

void PostgresStore::prepareSchema(const std::vector<std::string>& statements) {
    transaction(
        "BEGIN",
        [&](StoreSession& session) {
            // Processes starting together would race on the catalogue: one at a time.
            session.query("SELECT pg_advisory_xact_lock(7161255331)");
            // Each string must hold a single statement, since query() prepares it. The advisory
            // lock lasts until the transaction ends, so a process that waited finds the schema
            // already committed.
            for (const std::string& statement : statements) session.query(statement);
        },
        true);
}

void PostgresStore::transaction(const char* begin, const Work& work, bool retryConflicts) {
    constexpr int kAttempts = 8;
    ConnectionPool<Connection>::Lease connection = pool_.lease();
    for (int attempt = 1;; ++attempt) {
        try {
            connection->ensureOpen();
            connection->exec(begin);
            work(*connection);
            connection->exec("COMMIT");
            return;
        } catch (const PostgresError& error) {
            connection->rollback();
            if (retryConflicts && isConflict(error.state()) && attempt < kAttempts) continue;
            throw;
        } catch (...) {
            connection->rollback();
            throw;
        }
    }
}

}  // namespace services
