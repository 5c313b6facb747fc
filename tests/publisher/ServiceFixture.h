// ServiceFixture: what the publisher's service clients need in a test: a running director, a
// recording host that answers the package identifier, a fresh writable directory (key-value store,
// analytics file, banner cache), a loopback server for the service, and a record of the requests
// it received.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/FileUtils.h"
#include "tests/publisher/RecordingHostFixture.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PublisherAddress.h"
#include "tests/support/TemporaryDirectory.h"

namespace testing_support {

// Requests as the server saw them; handlers run on the server's thread.
class ReceivedRequests {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string target;  // path and query as sent
        std::string body;
        std::string contentType;
    };

    void add(const httplib::Request& request) {
        Request seen{request.method, request.path, request.target, request.body,
                     request.get_header_value("Content-Type")};
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(seen));
    }
    std::vector<Request> all() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    size_t count(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t found = 0;
        for (const Request& request : requests_) found += request.path == path;
        return found;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

class ServiceFixture : public DirectorFixture, public RecordingHostFixture {
protected:
    static constexpr const char* kActivity = "com/corvane/base/Activity";
    static constexpr const char* kBundleId = "com.corvane.pegloom";

    void SetUp() override {
        engine::FileUtils::shared().setWritablePath(data_.path);
        DirectorFixture::SetUp();
        host_->provide(kActivity, "getBundleId", "()Ljava/lang/String;", engine::HostValue(kBundleId));
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        engine::FileUtils::shared().setWritablePath("");
    }

    // Runs frames (sleeping a little between them, so answers can arrive) until `done` holds;
    // false after 10 s.
    template <typename Done>
    bool stepUntil(Done done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // Log lines so far that are exactly `line`.
    size_t logged(const std::string& line) const {
        size_t found = 0;
        for (const std::string& seen : log_.lines) found += seen == line;
        return found;
    }

    TemporaryDirectory data_;
    ReceivedRequests received_;
    LoopbackServer server_;
};

}  // namespace testing_support
