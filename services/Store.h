// Store: the database the services keep their data in, written once against this interface and
// run on SQLite (one file, the default) or PostgreSQL (several service processes sharing one
// database). Services speak the SQL both understand: `?` placeholders, bound values only,
// INSERT ... ON CONFLICT and RETURNING. Nothing above this interface knows which one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace services {

// A bound parameter or a column value: NULL, a 64-bit integer or a text.
using StoreValue = std::variant<std::nullptr_t, int64_t, std::string>;
using StoreRow = std::vector<StoreValue>;

// A failed statement or transaction. The message never carries bound values.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store cannot serve right now (its file was removed or replaced, the database server does
// not answer in time, no connection came free in time); the request may be tried again later.
class StoreUnavailable : public StoreError {
public:
    using StoreError::StoreError;
};

// Column accessors that tolerate the backends' different integer and text representations.
int64_t storeInteger(const StoreValue& value);
std::string storeText(const StoreValue& value);

// One connection inside a transaction.
class StoreSession {
public:
    virtual ~StoreSession() = default;
    // Runs one statement with `params` bound to its `?` placeholders, in order, and answers the
    // rows it returns (none for most writes). Throws StoreError.
    virtual std::vector<StoreRow> query(const std::string& sql,
                                        const std::vector<StoreValue>& params = {}) = 0;
};

class Store {
public:
    using Work = std::function<void(StoreSession&)>;

    virtual ~Store() = default;

    // ---- transactions ----
    // Runs `work` in one transaction that may write: committed when it returns, rolled back when
    // it throws (the exception passes on). Safe from any number of threads; a backend may run
    // `work` again after a conflict with a concurrent transaction, so work must not keep effects
    // outside the store before it returns.
    virtual void write(const Work& work) = 0;
    // Runs `work` on a consistent view without writing. Safe from any number of threads.
    virtual void read(const Work& work) = 0;

    // ---- schema ----
    // Runs a service's CREATE ... IF NOT EXISTS statements in one write transaction that no
    // other process runs at the same time.
    virtual void prepareSchema(const std::vector<std::string>& statements) = 0;

    // "sqlite" or "postgresql", for the start-up line only.
    virtual const char* kind() const = 0;
};

}  // namespace services
