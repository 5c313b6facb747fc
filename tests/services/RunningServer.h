// RunningServer: the services over a fresh SQLite store, served on a free loopback port from a
// thread for one test, with the log lines collected; stopped by the destructor.
#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/ServiceCatalog.h"
#include "services/ServiceServer.h"
#include "tests/services/StoreFixtures.h"

namespace servicestest {

class RunningServer {
public:
    RunningServer()
        : store(makeSqliteStore()), all_(services::makeServices(*store)),
          server_(services::ServiceServer::Config{8, 16 * 1024, [this](const std::string& line) {
                                                      std::lock_guard<std::mutex> lock(logLock_);
                                                      log_.push_back(line);
                                                  }}) {
        for (const auto& service : all_) {
            store->prepareSchema(service->schema());
            server_.add(*service);
        }
        port = server_.bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_.run(); });
    }
    ~RunningServer() {
        server_.stop();
        thread_.join();
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10, 0);
        return c;
    }
    std::vector<std::string> log() const {
        std::lock_guard<std::mutex> lock(logLock_);
        return log_;
    }

    std::unique_ptr<services::Store> store;
    int port = -1;

private:
    std::vector<std::unique_ptr<services::Service>> all_;
    services::ServiceServer server_;
    std::thread thread_;
    mutable std::mutex logLock_;
    std::vector<std::string> log_;
};

}  // namespace servicestest
