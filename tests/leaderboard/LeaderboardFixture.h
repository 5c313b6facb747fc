// LeaderboardFixture: the leaderboard client against a stand-in service on loopback. The stand-in
// records every request (method, raw target, body) and answers each path with a set status and
// body; the fixture records every leaderboard notification with its ServiceResponse, keeps the
// key-value store in a temporary directory and captures the log.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/RefArray.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "leaderboard/EventProgress.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/Rank.h"
#include "leaderboard/ServiceResponse.h"
#include "publisher/PublisherAddresses.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PublisherAddress.h"
#include "tests/support/TemporaryDirectory.h"

namespace leaderboard_testing {

using Corvane::LeaderboardHelper;

struct SeenRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string body;
};

// Answers every path of the service with what the test set (404 "" until then).
class StandInService {
public:
    StandInService() {
        for (const char* path :
             {"/leaderboard/leaderboard.php", "/leaderboard/score2.php", "/leaderboard/score_board.php"}) {
            auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
            loopback_.server.Get(path, handler);
            loopback_.server.Post(path, handler);
        }
        loopback_.start();
    }

    void answer(const std::string& path, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = {status, body};
    }
    std::vector<SeenRequest> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    std::string root() const { return loopback_.root(); }

private:
    struct Answer {
        int status = 404;
        std::string body;
    };

    void handle(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({req.method, req.target, req.body});
        Answer answer = answers_[req.path];
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    }

    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<SeenRequest> seen_;
    testing_support::LoopbackServer loopback_;
};

struct Posted {
    std::string name;
    Corvane::eErrorCode code;
    engine::RefPtr<engine::Ref> data;
};

class LeaderboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Before anything opens the shared store.
        engine::FileUtils::shared().setWritablePath(data_.path);
        setRoot(service_.root());
        auto& center = engine::NotificationCenter::shared();
        center.addObserver(this, &LeaderboardFixture::onPostScore, LeaderboardHelper::kPostScoreNotification);
        center.addObserver(this, &LeaderboardFixture::onGetRank, LeaderboardHelper::kGetRankNotification);
        center.addObserver(this, &LeaderboardFixture::onGetHighScore,
                           LeaderboardHelper::kGetHighScoreNotification);
        center.addObserver(this, &LeaderboardFixture::onGetEventProgress,
                           LeaderboardHelper::kGetEventProgressNotification);
    }
    void TearDown() override {
        engine::NotificationCenter::shared().removeAllObservers(this);
        engine::FileUtils::shared().setWritablePath("");
    }

    // An empty root switches the service off.
    void setRoot(const std::string& root) {
        testing_support::setPublisherAddress(&Corvane::PublisherAddresses::leaderboard, root);
    }

    LeaderboardHelper* helper() { return LeaderboardHelper::sharedHelper("pegloom"); }

    // A fresh client as the next start of the game makes it, reading the store.
    engine::RefPtr<LeaderboardHelper> restart(const char* gameId) {
        auto* fresh = new LeaderboardHelper();
        fresh->init(gameId);
        engine::RefPtr<LeaderboardHelper> held(fresh);
        fresh->release();
        return held;
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    // The text under `key` as a second connection sees the store file: only what is committed.
    std::string committedText(const std::string& key) {
        return engine::KeyValueStore(data_.path + "pegloom.sqlite").getString(key, "(absent)");
    }

    // Runs the main-thread queue until `count` notifications have arrived (10 s at most).
    const std::vector<Posted>& awaitPosted(size_t count) {
        for (int i = 0; i < 2000 && posted_.size() < count; ++i) {
            if (engine::MainThreadQueue::shared().runPending() == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        EXPECT_EQ(posted_.size(), count);
        return posted_;
    }

    // The one notification a single request ended in.
    Posted awaitOne() {
        const auto& all = awaitPosted(1);
        return all.empty() ? Posted{"(none)", Corvane::kServiceRejected, nullptr} : all.back();
    }

    bool logged(const std::string& line) const {
        for (const auto& seen : log_.lines) {
            if (seen == line) return true;
        }
        return false;
    }

    TemporaryDirectory data_;
    StandInService service_;
    LogCapture log_;
    std::vector<Posted> posted_;

private:
    void onPostScore(engine::Ref* object) { record(LeaderboardHelper::kPostScoreNotification, object); }
    void onGetRank(engine::Ref* object) { record(LeaderboardHelper::kGetRankNotification, object); }
    void onGetHighScore(engine::Ref* object) { record(LeaderboardHelper::kGetHighScoreNotification, object); }
    void onGetEventProgress(engine::Ref* object) {
        record(LeaderboardHelper::kGetEventProgressNotification, object);
    }

    void record(const char* name, engine::Ref* object) {
        auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
        ASSERT_NE(response, nullptr) << name << " without a ServiceResponse";
        posted_.push_back({name, response->getErrorCode(), response->getData()});
    }
};

}  // namespace leaderboard_testing
