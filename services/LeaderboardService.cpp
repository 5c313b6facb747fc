/*
 * Turns the game's form requests into typed leaderboard operations and answers them in JSON. A
 * handler checks the fields, calls an operation, and the operation does its SQL inside one store
 * transaction. Submissions write the entry and then pass the change on to two tables of counters;
 * ranks and progress read those counters alone, so entries and counters must change in the same
 * transaction. Board ids are cached in the process, under a mutex, but just after a read
 * transaction has seen them, because an id from an unfinished write could still be rolled back.
 */
#include "services/LeaderboardService.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>

#include "services/Clock.h"
#include "services/FormFields.h"
#include "services/JsonReply.h"
#include "services/RequestError.h"
#include "services/Router.h"

namespace services {

namespace {

// ---- values ----

void systemRandom(void* out, size_t size) {
    auto* bytes = static_cast<unsigned char*>(out);
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // advances past what arrived and asks for the rest. Any other error throws, so a caller never
    // goes on with a partly filled buffer.
    while (size > 0) {
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw StoreError("no random bytes from the system");
        }
        bytes += got;
        size -= static_cast<size_t>(got);
    }
}

std::string newDeviceName() {
    unsigned char bits[16];
    systemRandom(bits, sizeof bits);
    static const char kHex[] = "0123456789abcdef";
    std::string name;
    // Each byte gives two digits, high half first: 0xA7 becomes "a7". Sixteen bytes therefore make
    // a name of 32 characters.
    for (unsigned char b : bits) {
        name += kHex[b >> 4];
        name += kHex[b & 15];
    }
    return name;
}

int64_t newBoardId() {
    uint64_t id = 0;
    systemRandom(&id, sizeof id);
    // Dropping one bit leaves 63, so the id fits a signed BIGINT and is never negative.
    return static_cast<int64_t>(id >> 1);
}

bool isDisplayName(const std::string& name) {
    // Explicit ranges keep the test independent of the locale and refuse every byte of a
    // multi-byte UTF-8 character. An empty string passes, since there is no character to refuse.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    });
}

// "?, ?, ?" rows for a multi-row INSERT.
std::string placeholderRows(size_t rows, size_t columns) {
    // Two rows of three columns give "(?, ?, ?), (?, ?, ?)". The parameters must follow row by row
    // in the same order, and rows must be at least 1, because VALUES with nothing after it is not
    // valid SQL; the callers reach this with at least one row.
    std::string row = "(";
    for (size_t c = 0; c < columns; ++c) row += c ? ", ?" : "?";
    row += ")";
    std::string all;
    for (size_t r = 0; r < rows; ++r) all += (r ? ", " : "") + row;
    return all;
}

// ---- fields ----

LeaderboardService::Board boardFields(const FormFields& fields) {
    LeaderboardService::Board board{fields.text("game", LeaderboardService::kMaxNameBytes),
                                    fields.text("leaderboard", LeaderboardService::kMaxNameBytes),
                                    fields.text("event_id", 199, false)};
    // Game and name are part of the board's key, so empty ones are refused here, while an empty
    // event id is a valid key of its own.
    if (board.game.empty()) throw RequestError(400, "empty field \"game\"");
    if (board.name.empty()) throw RequestError(400, "empty field \"leaderboard\"");
    return board;
}

LeaderboardService::Score scoreFields(const FormFields& fields) {
    LeaderboardService::Score score;
    // kMaxScore fits an int, so a value within the requested bounds survives the cast unchanged.
    score.value = static_cast<int>(fields.integer("score", 0, LeaderboardService::kMaxScore));
    score.highToLow = fields.integer("highToLow", 0, 1) == 1;
    return score;
}

void refuseAccessTokens(const FormFields& fields) {
    // The presence of the field is what counts; its value is not looked at.
    if (fields.has("accesstoken") || fields.has("filterfb"))
        throw RequestError(501, "social network accounts are not supported");
}

}  // namespace

// ---- schema ----

std::vector<std::string> LeaderboardService::schema() const {
    // The last two tables are sums derived from leaderboard_entries: one row per score value in
    // use, and one per block of kBlockSize values. Code that adds, changes or removes an entry has
    // to adjust both. The index follows the order in which best() lists a board where lower is
    // better. IF NOT EXISTS makes a repeated run harmless but does not alter a table that is
    // already there, so a changed column here does not reach an existing database.
    return {
        "CREATE TABLE IF NOT EXISTS leaderboard_players ("
        " device_name TEXT PRIMARY KEY, game TEXT NOT NULL, display_name TEXT NOT NULL, email TEXT NOT NULL,"
        " platform TEXT NOT NULL, push_device TEXT NOT NULL, registered_us BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS leaderboard_boards ("
        " id BIGINT PRIMARY KEY, game TEXT NOT NULL, name TEXT NOT NULL, event_id TEXT NOT NULL,"
        " UNIQUE (game, name, event_id))",
        // previous_score lets one UPDATE ... RETURNING tell the score it replaced.
        "CREATE TABLE IF NOT EXISTS leaderboard_entries ("
        " board_id BIGINT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, achieved_us BIGINT NOT "
        "NULL,"
        " previous_score INTEGER NOT NULL, PRIMARY KEY (board_id, player))",
        "CREATE INDEX IF NOT EXISTS leaderboard_entries_by_score"
        " ON leaderboard_entries (board_id, score, achieved_us, player)",
        "CREATE TABLE IF NOT EXISTS leaderboard_score_counts ("
        " board_id BIGINT NOT NULL, score INTEGER NOT NULL, entries BIGINT NOT NULL, PRIMARY KEY (board_id, "
        "score))",
        "CREATE TABLE IF NOT EXISTS leaderboard_score_blocks ("
        " board_id BIGINT NOT NULL, block INTEGER NOT NULL, entries BIGINT NOT NULL, score_sum BIGINT NOT "
        "NULL,"
        " PRIMARY KEY (board_id, block))",
    };
}

// ---- routes ----

void LeaderboardService::addRoutes(Router& router) {
    using namespace std::placeholders;
    // The bound handlers hold this object's address, so the service must outlive their use by the
    // router.
    router.add("POST", "/leaderboard/score2.php",
               std::bind(&LeaderboardService::onSubmitScore, this, _1, _2));
    // One handler serves both methods of this path, because the func field decides which of them
    // is right.
    const Router::Handler leaderboard = std::bind(&LeaderboardService::onLeaderboard, this, _1, _2);
    router.add("GET", "/leaderboard/leaderboard.php", leaderboard);
    router.add("POST", "/leaderboard/leaderboard.php", leaderboard);
    router.add("GET", "/leaderboard/score_board.php",
               std::bind(&LeaderboardService::onEventProgress, this, _1, _2));
}

// The "user" field splits the work: with it, a known device adds a score and the stored display
// name is returned; without it, a new player is registered and the reply carries the new device
// name, which the client sends as "user" from then on. Field checks come before admit() in both
// branches, so a request they refuse is not charged to the limits.
void LeaderboardService::onSubmitScore(const HttpRequest& request, HttpResponse& response) {
    const FormFields fields(request);
    refuseAccessTokens(fields);
    const Board board = boardFields(fields);
    const Score score = scoreFields(fields);
    const std::string platform = fields.text("platform", kMaxNameBytes, false);
    const std::string pushDevice = fields.text("device", 199, false);
    Registration registration;
    if (fields.has("user")) {
        const std::string user = fields.text("user", kMaxNameBytes);
        // Charged before the lookup, so tries with unknown device names count as submissions too.
        limits_->admit(RateKind::submission, request.clientAddress, user);
        std::optional<Registration> known = submit(board, score, user, platform, pushDevice);
        if (!known) throw RequestError(403, "unknown player");
        registration = *known;
    } else {
        NewPlayer player{fields.text("displayname", kMaxNameBytes), fields.text("email", 254, false),
                         platform, pushDevice};
        if (!isDisplayName(player.displayName))
            throw RequestError(400, "field \"displayname\" may hold only ASCII letters, digits and spaces");
        // A new player has no device name yet, so the push device id takes its place as the key.
        limits_->admit(RateKind::registration, request.clientAddress, pushDevice);
        registration = registerAndSubmit(board, score, player);
    }
    replyData(response, [&](JsonWriter& json) {
        json.StartObject();
        writeText(json, "game", registration.game);
        writeText(json, "displayname", registration.displayName);
        writeText(json, "devicename", registration.deviceName);
        json.EndObject();
    });
}

void LeaderboardService::onLeaderboard(const HttpRequest& request, HttpResponse& response) {
    const FormFields fields(request);
    const std::string func = fields.text("func", 32);
    // Both possible values are string literals, so the pointer stays valid for the header and the
    // message below.
    const char* wanted = func == "rank" ? "GET" : func == "bestHighScore" ? "POST" : nullptr;
    if (!wanted) throw RequestError(400, "unknown func");
    // Compares "was it POST" with "should it be POST". A GET with func=bestHighScore gives false
    // against true, so it is answered 405 with Allow: POST.
    if ((request.method == "POST") != (std::string(wanted) == "POST")) {
        // Set before the throw, because the exception is given a status and a message but no
        // headers.
        response.setHeader("Allow", wanted);
        throw RequestError(405, "func \"" + func + "\" is asked with " + wanted);
    }
    if (func == "rank")
        onRank(fields, response);
    else
        onBestScores(fields, response);
}

void LeaderboardService::onRank(const FormFields& fields, HttpResponse& response) {
    const Board board = boardFields(fields);
    const Score score = scoreFields(fields);
    fields.text("deviceID", kMaxNameBytes, false);  // accepted; a rank does not depend on the asker
    // The score asked about need not be entered. Comparison is strict, so a player's own entry
    // with the same score does not push the rank down.
    const int64_t position = rank(board, score);
    replyData(response, [&](JsonWriter& json) {
        json.StartObject();
        writeText(json, "rank", std::to_string(position));
        writeText(json, "score", std::to_string(score.value));
        json.EndObject();
    });
}

void LeaderboardService::onBestScores(const FormFields& fields, HttpResponse& response) {
    refuseAccessTokens(fields);
    const Board board = boardFields(fields);
    // The upper bound is wide on purpose of best(), which cuts the number down: a request for 5000
    // records gets at most 100 instead of an error.
    const int count = static_cast<int>(fields.integer("numOfRecords", 0, INT32_MAX));
    const bool highToLow = fields.integer("highToLow", 0, 1) == 1;
    const std::vector<Entry> entries = best(board, count, highToLow);
    replyData(response, [&](JsonWriter& json) {
        json.StartArray();
        for (const Entry& entry : entries) {
            json.StartObject();
            writeText(json, "displayname", entry.displayName);
            writeText(json, "score", std::to_string(entry.score));
            json.EndObject();
        }
        json.EndArray();
    });
}

void LeaderboardService::onEventProgress(const HttpRequest& request, HttpResponse& response) {
    const FormFields fields(request);
    // A board that does not exist yet reports 0 and 0. Unlike the rank and list replies, the
    // numbers go out as JSON integers, not as text.
    const Progress sums = progress(boardFields(fields));
    replyData(response, [&](JsonWriter& json) {
        json.StartObject();
        json.Key("total");
        json.Int64(sums.total);
        json.Key("sum");
        json.Int64(sums.sum);
        json.EndObject();
    });
}

// ---- operations ----

LeaderboardService::Registration LeaderboardService::registerAndSubmit(const Board& board, Score score,
                                                                       const NewPlayer& player) {
    // The name is drawn outside the transaction, so the lambda and the returned registration use
    // the same one. Player, board, entry and counters are then written together, and a failure in
    // any of them leaves no player without a score.
    Registration registration{board.game, player.displayName, newDeviceName()};
    store_.write([&](StoreSession& session) {
        insertPlayer(session, registration.deviceName, board.game, player);
        enter(session, boardId(session, board), registration.deviceName, score);
    });
    return registration;
}

std::optional<LeaderboardService::Registration> LeaderboardService::submit(const Board& board, Score score,
                                                                           const std::string& deviceName,
                                                                           const std::string& platform,
                                                                           const std::string& pushDevice) {
    std::optional<Registration> registration;
    store_.write([&](StoreSession& session) {
        // Starting from empty keeps the result right even if the lambda is run more than once.
        registration.reset();
        const auto rows =
            session.query("SELECT display_name FROM leaderboard_players WHERE device_name = ? AND game = ?",
                          {deviceName, board.game});
        // A device registered for another game finds no row here either, so the caller gets
        // nothing and no board is made for it.
        if (rows.empty()) return;
        // The comparison with the stored values avoids rewriting the player's row when neither has
        // changed, the common case of a repeated submission from one device.
        session.query(
            "UPDATE leaderboard_players SET platform = ?, push_device = ?"
            " WHERE device_name = ? AND (platform <> ? OR push_device <> ?)",
            {platform, pushDevice, deviceName, platform, pushDevice});
        enter(session, boardId(session, board), deviceName, score);
        // Filled in whether or not the score beat the kept one; the answer does not tell the two
        // apart.
        registration = Registration{board.game, storeText(rows[0][0]), deviceName};
    });
    return registration;
}

int64_t LeaderboardService::rank(const Board& board, Score score) {
    const int64_t block = score.value / kBlockSize;
    int64_t better = 0;
    store_.read([&](StoreSession& session) {
        const std::optional<int64_t> id = findCommittedBoard(session, board);
        if (!id) return;
        const char* lower =
            "SELECT CAST(COALESCE((SELECT SUM(entries) FROM leaderboard_score_blocks WHERE board_id = ? AND "
            "block < ?), 0)"
            " + COALESCE((SELECT SUM(entries) FROM leaderboard_score_counts"
            " WHERE board_id = ? AND score >= ? AND score < ?), 0) AS BIGINT)";
        const char* higher =
            "SELECT CAST(COALESCE((SELECT SUM(entries) FROM leaderboard_score_blocks WHERE board_id = ? AND "
            "block > ?), 0)"
            " + COALESCE((SELECT SUM(entries) FROM leaderboard_score_counts"
            " WHERE board_id = ? AND score > ? AND score < ?), 0) AS BIGINT)";
        // The parameters follow the question marks of the chosen statement. Both parts use
        // half-open upper ends, so no value is counted twice or missed where the block meets its
        // neighbour.
        const auto rows =
            score.highToLow
                ? session.query(higher, {*id, block, *id, int64_t{score.value}, (block + 1) * kBlockSize})
                : session.query(lower, {*id, block, *id, block * kBlockSize, int64_t{score.value}});
        better = storeInteger(rows.at(0).at(0));
    });
    return 1 + better;
}

std::vector<LeaderboardService::Entry> LeaderboardService::best(const Board& board, int count,
                                                                bool highToLow) {
    std::vector<Entry> entries;
    // A negative count becomes 0 and returns without touching the store; a large one stops at
    // kMaxRows, which bounds the query and the reply.
    const int64_t limit = std::clamp(count, 0, kMaxRows);
    if (limit == 0) return entries;
    store_.read([&](StoreSession& session) {
        entries.clear();
        const std::optional<int64_t> id = findCommittedBoard(session, board);
        if (!id) return;
        const char* lower =
            "SELECT p.display_name, e.score FROM leaderboard_entries e"
            " JOIN leaderboard_players p ON p.device_name = e.player WHERE e.board_id = ?"
            " ORDER BY e.score ASC, e.achieved_us ASC, e.player ASC LIMIT ?";
        const char* higher =
            "SELECT p.display_name, e.score FROM leaderboard_entries e"
            " JOIN leaderboard_players p ON p.device_name = e.player WHERE e.board_id = ?"
            " ORDER BY e.score DESC, e.achieved_us ASC, e.player ASC LIMIT ?";
        // The player name as last sort key makes the order definite even when score and time are
        // equal. The direction comes from the caller and changes just the sorting, not which
        // entries were kept.
        for (const StoreRow& row : session.query(highToLow ? higher : lower, {*id, limit}))
            entries.push_back(Entry{storeText(row.at(0)), static_cast<int>(storeInteger(row.at(1)))});
    });
    return entries;
}

LeaderboardService::Progress LeaderboardService::progress(const Board& board) {
    Progress sums;
    store_.read([&](StoreSession& session) {
        const std::optional<int64_t> id = findCommittedBoard(session, board);
        if (!id) return;
        // An aggregate without GROUP BY returns one row even when nothing matches, so rows.at(0)
        // exists; COALESCE turns the NULL sums of that case into 0. The casts bring the sums back
        // to BIGINT, as a database may widen the type of SUM.
        const auto rows = session.query(
            "SELECT CAST(COALESCE(SUM(entries), 0) AS BIGINT), CAST(COALESCE(SUM(score_sum), 0) AS BIGINT)"
            " FROM leaderboard_score_blocks WHERE board_id = ?",
            {*id});
        sums = Progress{storeInteger(rows.at(0).at(0)), storeInteger(rows.at(0).at(1))};
    });
    return sums;
}

void LeaderboardService::importScores(const Board& board, const std::vector<ImportedScore>& scores) {
    constexpr size_t kRowsPerStatement = 500;
    // The whole list is checked before anything is written, since block numbers and the rank's
    // arithmetic rely on scores within 0..kMaxScore.
    for (const ImportedScore& entry : scores) {
        if (entry.score < 0 || entry.score > kMaxScore) throw StoreError("imported score out of range");
    }
    std::vector<std::string> names(scores.size());
    for (std::string& name : names) name = newDeviceName();
    // In key order the rows land on neighbouring index pages instead of all over the indexes.
    std::sort(names.begin(), names.end());
    store_.write([&](StoreSession& session) {
        const int64_t id = boardId(session, board);
        const int64_t now = nowMicroseconds();
        std::map<int, int64_t> histogram;
        // Splits the rows to bound the parameters of one statement: 1200 scores go as 500, 500 and
        // 200, with at most 500 * 7 = 3500 parameters. It all stays in one transaction, so a
        // failure leaves nothing behind.
        for (size_t first = 0; first < scores.size(); first += kRowsPerStatement) {
            const size_t rows = std::min(kRowsPerStatement, scores.size() - first);
            std::vector<StoreValue> players, entries;
            players.reserve(rows * 7);
            entries.reserve(rows * 5);
            for (size_t i = first; i < first + rows; ++i) {
                // Score i goes with sorted name i. The names are random, so sorting them first
                // does not change which score is listed where.
                const ImportedScore& score = scores[i];
                players.insert(players.end(), {names[i], board.game, score.displayName, std::string(),
                                               std::string(), std::string(), now});
                // Later rows count as later submissions so that ties keep the list's order.
                entries.insert(entries.end(), {id, names[i], int64_t{score.score},
                                               now + static_cast<int64_t>(i), int64_t{score.score}});
                ++histogram[score.score];
            }
            session.query(
                "INSERT INTO leaderboard_players (device_name, game, display_name, email, platform,"
                " push_device, registered_us) VALUES " +
                    placeholderRows(rows, 7),
                players);
            session.query(
                "INSERT INTO leaderboard_entries (board_id, player, score, achieved_us, previous_score)"
                " VALUES " +
                    placeholderRows(rows, 5),
                entries);
        }
        // Counted once at the end: five entries of 1200 arrive as a single change (1200, 5)
        // instead of five updates of the same counter row. The map also hands the scores over in
        // ascending order.
        count(session, id, std::vector<std::pair<int, int64_t>>(histogram.begin(), histogram.end()));
    });
}

// ---- store ----

std::optional<int64_t> LeaderboardService::findBoard(StoreSession& session, const Board& board) {
    {
        // The lock covers the map lookup alone and is released before the query, so requests do
        // not wait for each other's database work. The id is copied out while the lock is held,
        // because another thread may clear the map right after.
        std::lock_guard<std::mutex> lock(boardsLock_);
        const auto known = boardIds_.find({board.game, board.name, board.eventId});
        if (known != boardIds_.end()) return known->second;
    }
    const auto rows =
        session.query("SELECT id FROM leaderboard_boards WHERE game = ? AND name = ? AND event_id = ?",
                      {board.game, board.name, board.eventId});
    if (rows.empty()) return std::nullopt;
    return storeInteger(rows[0][0]);
}

std::optional<int64_t> LeaderboardService::findCommittedBoard(StoreSession& session, const Board& board) {
    constexpr size_t kMostKept = 10000;
    const std::optional<int64_t> id = findBoard(session, board);
    if (id) {
        std::lock_guard<std::mutex> lock(boardsLock_);
        // Bounds the memory taken by boards. Clearing everything costs one query per board when it
        // is next read, and correctness does not depend on what the cache holds.
        if (boardIds_.size() >= kMostKept) boardIds_.clear();
        boardIds_.emplace(std::make_tuple(board.game, board.name, board.eventId), *id);
    }
    return id;
}

int64_t LeaderboardService::boardId(StoreSession& session, const Board& board) {
    // A random id that happens to be taken inserts nothing either; then another one is drawn.
    for (;;) {
        // Returns an id just after reading it back, so it makes no difference whose insert created
        // the row. The conflict clause names no column and so covers both the primary key and the
        // unique (game, name, event_id). The id is not cached here, because this transaction may
        // still roll back.
        if (std::optional<int64_t> id = findBoard(session, board)) return *id;
        session.query(
            "INSERT INTO leaderboard_boards (id, game, name, event_id) VALUES (?, ?, ?, ?) ON CONFLICT DO "
            "NOTHING",
            {newBoardId(), board.game, board.name, board.eventId});
    }
}

void LeaderboardService::enter(StoreSession& session, int64_t board, const std::string& player, Score score) {
    const int64_t value = score.value;
    const int64_t now = nowMicroseconds();
    // The insert doubles as the test for a first entry: RETURNING gives a row when it succeeded
    // and none when the player already has an entry on this board. A first entry adds one to its
    // score's counters and needs no comparison.
    const auto inserted = session.query(
        "INSERT INTO leaderboard_entries (board_id, player, score, achieved_us, previous_score)"
        " VALUES (?, ?, ?, ?, ?) ON CONFLICT (board_id, player) DO NOTHING RETURNING score",
        {board, player, value, now, value});
    if (!inserted.empty()) {
        count(session, board, {{score.value, 1}});
        return;
    }
    // Only a better score replaces the kept one; the row lock makes concurrent submissions of one
    // player take turns, each comparing with the score the other left.
    const char* lower =
        "UPDATE leaderboard_entries SET previous_score = score, score = ?, achieved_us = ?"
        " WHERE board_id = ? AND player = ? AND score > ? RETURNING previous_score";
    const char* higher =
        "UPDATE leaderboard_entries SET previous_score = score, score = ?, achieved_us = ?"
        " WHERE board_id = ? AND player = ? AND score < ? RETURNING previous_score";
    // In an UPDATE the right-hand sides see the old row, so previous_score receives the score
    // being replaced. With lower better, 1230 against a kept 1250 matches and returns 1250. An
    // equal score does not match, which keeps the earlier time and with it the better place among
    // ties.
    const auto replaced = session.query(score.highToLow ? higher : lower, {value, now, board, player, value});
    // No match means the kept score is as good or better; the counters must then stay as they are.
    if (replaced.empty()) return;
    // Moves the entry from its old score to the new one: 1250 loses one, 1230 gains one. The old
    // score comes from the locked row, not from an earlier read, so concurrent submissions cannot
    // take the same score off twice.
    count(session, board, {{static_cast<int>(storeInteger(replaced[0][0])), -1}, {score.value, 1}});
}

void LeaderboardService::count(StoreSession& session, int64_t board,
                               std::vector<std::pair<int, int64_t>> changes) {
    constexpr size_t kRowsPerStatement = 1000;
    // Sorting puts equal scores side by side, which the merging below needs, and gives every
    // transaction the same order of rows.
    std::sort(changes.begin(), changes.end());
    std::map<int64_t, std::pair<int64_t, int64_t>> blocks;  // block -> (entries, score sum)
    std::vector<std::pair<int, int64_t>> values;
    for (const auto& [score, delta] : changes) {
        // A move from 1250 to 1230 stays in block 2: entries -1 + 1 = 0, sum -1250 + 1230 = -20.
        auto& block = blocks[score / kBlockSize];
        block.first += delta;
        block.second += delta * score;
        // Merged so that one statement does not name the same (board, score) twice, which an
        // upsert may refuse.
        if (!values.empty() && values.back().first == score)
            values.back().second += delta;
        else
            values.emplace_back(score, delta);
    }
    // A negative change meets an existing row, because the score it takes away was counted when it
    // was entered. A count that falls to 0 stays as a row and adds nothing to a rank.
    for (size_t first = 0; first < values.size(); first += kRowsPerStatement) {
        const size_t rows = std::min(kRowsPerStatement, values.size() - first);
        std::vector<StoreValue> params;
        params.reserve(rows * 3);
        for (size_t i = first; i < first + rows; ++i)
            params.insert(params.end(), {board, int64_t{values[i].first}, values[i].second});
        session.query("INSERT INTO leaderboard_score_counts (board_id, score, entries) VALUES " +
                          placeholderRows(rows, 3) +
                          " ON CONFLICT (board_id, score) DO UPDATE"
                          " SET entries = leaderboard_score_counts.entries + excluded.entries",
                      params);
    }
    std::vector<StoreValue> params;
    for (const auto& [block, sums] : blocks) {
        // Both must be 0 to skip the block: a move within one block leaves the number of entries
        // alone but still changes the sum that progress() reports.
        if (sums.first == 0 && sums.second == 0) continue;
        params.insert(params.end(), {board, block, sums.first, sums.second});
    }
    if (params.empty()) return;
    // Needs no splitting: scores in 0..360000 fall into blocks 0 to 600, so there are at most 601
    // rows of 4 parameters. The map yields the blocks in ascending order, the same for every
    // transaction.
    session.query("INSERT INTO leaderboard_score_blocks (board_id, block, entries, score_sum) VALUES " +
                      placeholderRows(params.size() / 4, 4) +
                      " ON CONFLICT (board_id, block) DO UPDATE"
                      " SET entries = leaderboard_score_blocks.entries + excluded.entries,"
                      " score_sum = leaderboard_score_blocks.score_sum + excluded.score_sum",
                  params);
}

// A plain insert: a device name already taken breaks the primary key and fails the transaction
// instead of joining two players under one name.
void LeaderboardService::insertPlayer(StoreSession& session, const std::string& deviceName,
                                      const std::string& game, const NewPlayer& player) {
    session.query(
        "INSERT INTO leaderboard_players (device_name, game, display_name, email, platform, push_device,"
        " registered_us) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {deviceName, game, player.displayName, player.email, player.platform, player.pushDevice,
         nowMicroseconds()});
}

}  // namespace services
