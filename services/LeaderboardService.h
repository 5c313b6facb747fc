// LeaderboardService: the game's leaderboard: player registration, each player's best score per
// board and event, ranks, the best entries and an event's progress, over the paths the game's
// client calls ("/leaderboard/score2.php", "/leaderboard/leaderboard.php",
// "/leaderboard/score_board.php"). The typed operations are its part of the store and can be
// called without HTTP.
//
// Scores are whole seconds in 0..kMaxScore. Besides the entries, every board keeps how many
// entries hold each score value and, per block of kBlockSize values, how many entries and their
// sum; a rank therefore adds at most about 2 * kBlockSize counters however many entries a board
// holds, and an event's progress at most kMaxScore / kBlockSize + 1.
//
// Requests carrying a social-network access token are answered 501: no social network stands
// behind this service.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "services/FormFields.h"
#include "services/HttpMessage.h"
#include "services/RateLimiter.h"
#include "services/Service.h"
#include "services/Store.h"

namespace services {

class LeaderboardService : public Service {
public:
    static constexpr int kMaxScore = 360000;
    static constexpr int kBlockSize = 600;
    static constexpr int kMaxRows = 100;
    static constexpr size_t kMaxNameBytes = 99;

    // A board: one named leaderboard of a game, for one event id ("" outside events).
    struct Board {
        std::string game;
        std::string name;
        std::string eventId;
    };
    // A score and its rule: with highToLow false the lower score is the better one.
    struct Score {
        int value = 0;
        bool highToLow = false;
    };
    // What the registration form tells about a new player.
    struct NewPlayer {
        std::string displayName;
        std::string email;
        std::string platform;
        std::string pushDevice;
    };
    // The answer to a submission.
    struct Registration {
        std::string game;
        std::string displayName;
        std::string deviceName;
    };
    struct Entry {
        std::string displayName;
        int score = 0;
    };
    struct Progress {
        int64_t total = 0;
        int64_t sum = 0;
    };
    // A score imported in bulk (benchmarks, tests) is a board entry.
    using ImportedScore = Entry;

    // `limits` counts registrations and submissions per client address and device; none: no limits.
    explicit LeaderboardService(Store& store, std::shared_ptr<RateLimiter> limits = nullptr)
        : store_(store), limits_(limits ? std::move(limits) : std::make_shared<RateLimiter>()) {}

    std::vector<std::string> schema() const override;
    void addRoutes(Router& router) override;

    // ---- operations ----
    // Registers a player under a new device name (128 random bits from the system, hex) and
    // enters the score.
    Registration registerAndSubmit(const Board& board, Score score, const NewPlayer& player);
    // Enters the score for a known player of the board's game, keeping the player's best; the
    // platform and push device id are updated. Nothing when the device name is unknown.
    std::optional<Registration> submit(const Board& board, Score score, const std::string& deviceName,
                                       const std::string& platform, const std::string& pushDevice);
    // 1 + the number of entries strictly better than `score`.
    int64_t rank(const Board& board, Score score);
    // The best entries, best first, ties by the earlier submission; at most min(count, kMaxRows).
    std::vector<Entry> best(const Board& board, int count, bool highToLow);
    // The number of entries and the sum of their scores.
    Progress progress(const Board& board);
    // Registers one new player per score and enters them all in one transaction (to seed a board).
    void importScores(const Board& board, const std::vector<ImportedScore>& scores);

private:
    // ---- routes ----
    void onSubmitScore(const HttpRequest& request, HttpResponse& response);
    // func=rank (GET) or func=bestHighScore (POST).
    void onLeaderboard(const HttpRequest& request, HttpResponse& response);
    void onRank(const FormFields& fields, HttpResponse& response);
    void onBestScores(const FormFields& fields, HttpResponse& response);
    void onEventProgress(const HttpRequest& request, HttpResponse& response);

    // ---- store ----
    // A board's id: one seen committed before, else from the store. A board's row never changes
    // once committed, so every process may keep its id.
    std::optional<int64_t> findBoard(StoreSession& session, const Board& board);
    // findBoard inside a read (which sees only committed rows), keeping the id it finds.
    std::optional<int64_t> findCommittedBoard(StoreSession& session, const Board& board);
    // The board's id, the board made when there is none yet.
    int64_t boardId(StoreSession& session, const Board& board);
    static void enter(StoreSession& session, int64_t board, const std::string& player, Score score);
    // Adds each (score, change in entries) to the board's counters, in one fixed order (by table,
    // then by score) so that concurrent transactions never wait on each other in a circle.
    static void count(StoreSession& session, int64_t board, std::vector<std::pair<int, int64_t>> changes);
    static void insertPlayer(StoreSession& session, const std::string& deviceName, const std::string& game,
                             const NewPlayer& player);

    Store& store_;
    std::shared_ptr<RateLimiter> limits_;
    std::mutex boardsLock_;
    std::map<std::tuple<std::string, std::string, std::string>, int64_t> boardIds_;
};

}  // namespace services
