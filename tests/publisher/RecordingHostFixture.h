// RecordingHostFixture: installs a RecordingHostBackend as the host and captures the log, so a test
// sees every lookup, every call reaching the host, and every line logged.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostCalls.h"
#include "engine/host/RecordingHostBackend.h"
#include "tests/support/LogCapture.h"

namespace testing_support {

class RecordingHostFixture {
protected:
    RecordingHostFixture() { resetHost(); }
    ~RecordingHostFixture() { engine::HostCalls::shared().setBackend(nullptr); }

    // A fresh host that knows no method and has seen nothing; the log is cleared too.
    void resetHost() {
        auto backend = std::make_unique<engine::RecordingHostBackend>();
        host_ = backend.get();
        engine::HostCalls::shared().setBackend(std::move(backend));
        log_.lines.clear();
    }

    // Every call that reached the host, described as "class.nameSignature arg...".
    std::vector<std::string> calls() const {
        std::vector<std::string> described;
        for (const auto& call : host_->calls()) described.push_back(call.describe());
        return described;
    }

    engine::RecordingHostBackend* host_ = nullptr;
    LogCapture log_;
};

}  // namespace testing_support
