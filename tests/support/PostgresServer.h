// PostgresServer: a throw-away PostgreSQL cluster for tests and benchmarks: initdb in a fresh
// temporary directory, a server on a free loopback port with a random password, stopped and
// removed again by the destructor. When the process runs as root the cluster belongs to
// "nobody" and its programs run as that user (PostgreSQL refuses to run as root).
#pragma once

#include <memory>
#include <string>

namespace testing_support {

class PostgresServer {
public:
    // A running server, or none with `why` saying what failed. `cannotRun` is true when
    // PostgreSQL's programs are missing or cannot be started here at all (a reason to skip).
    // `serverOptions` are extra "-c name=value" settings for the server.
    static std::unique_ptr<PostgresServer> start(const std::string& serverOptions, std::string& why,
                                                 bool& cannotRun);
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A libpq connection string for the cluster's "postgres" database.
    const std::string& conninfo() const { return conninfo_; }
    // The server's main process (its backends are its children), or -1.
    int pid() const;

private:
    PostgresServer() = default;

    std::string bin_;
    std::string root_;
    std::string conninfo_;
    bool running_ = false;
};

}  // namespace testing_support
