// ConnectionPool: a store's idle connections, lent to one thread at a time through a Lease that
// gives its connection back when it goes out of scope, whatever way the work ends. At most
// `most` connections are open at once (0: no limit); past that a lease waits up to `wait` for one
// to come back and then throws StoreUnavailable.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/Store.h"

namespace services {

template <typename Connection>
class ConnectionPool {
public:
    using Open = std::function<std::unique_ptr<Connection>()>;

    class Lease {
    public:
        Lease(Lease&& other) noexcept : pool_(other.pool_), connection_(std::move(other.connection_)) {}
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (connection_) pool_->giveBack(std::move(connection_));
        }
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool* pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}

        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
    };

    ConnectionPool(Open open, size_t most, std::chrono::milliseconds wait)
        : open_(std::move(open)), most_(most), wait_(wait) {}
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // An idle connection, else a new one while fewer than `most` are open, else the next one
    // given back within `wait`. Throws what opening throws, or StoreUnavailable.
    Lease lease() {
        std::unique_lock<std::mutex> lock(lock_);
        const bool ready = returned_.wait_for(lock, wait_, [&] { return !idle_.empty() || mayOpen(); });
        if (!ready) {
            throw StoreUnavailable("no database connection came free within " +
                                   std::to_string(wait_.count()) + " ms");
        }
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(this, std::move(connection));
        }
        ++openCount_;
        lock.unlock();
        try {
            return Lease(this, open_());
        } catch (...) {
            lock.lock();
            --openCount_;
            returned_.notify_one();
            throw;
        }
    }

    // Takes a connection opened elsewhere (the one that checked the settings at start).
    void adopt(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            ++openCount_;
        }
        giveBack(std::move(connection));
    }

private:
    bool mayOpen() const { return most_ == 0 || openCount_ < most_; }

    void giveBack(std::unique_ptr<Connection> connection) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            idle_.push_back(std::move(connection));
        }
        returned_.notify_one();
    }

    Open open_;
    size_t most_;
    std::chrono::milliseconds wait_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t openCount_ = 0;
};

}  // namespace services
