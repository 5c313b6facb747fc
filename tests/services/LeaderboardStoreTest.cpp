// The leaderboard's operations, a table of cases every store passes (see StoreCases.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "services/LeaderboardService.h"
#include "services/RequestError.h"
#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"

namespace {

using services::LeaderboardService;
using Board = LeaderboardService::Board;
using Score = LeaderboardService::Score;

// The three parts are game, board name and event id. They are plain text here, since these cases
// call the service directly and no form decoding takes place.
const Board kBoard{"pegloom", "free 5", ""};

// Equal names give equal details throughout, so two players registered under one name can be told
// apart only by the device name the service assigns.
LeaderboardService::NewPlayer named(const std::string& name) {
    return {name, name + "@example.org", "android", "push"};
}

// Rank and progress worked out from a plain list of best scores.
int64_t bruteRank(const std::vector<int>& scores, int score, bool highToLow) {
    // Only strictly better scores count, so ties share a rank: among 0, 0 and 1 with the lower
    // better, a 1 ranks 1 + 2 = 3 and both zeros rank 1. It goes through the whole list, so it
    // does not depend on the totals the store keeps.
    return 1 + std::count_if(scores.begin(), scores.end(),
                             [&](int s) { return highToLow ? s > score : s < score; });
}

// A case sees only the service. The store beneath it is chosen by whoever runs the table that
// leaderboardCases() builds.
struct LeaderboardCase {
    const char* name;
    std::function<void(LeaderboardService&)> run;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and the order in which files initialise their globals does not matter.
const std::vector<LeaderboardCase>& cases() {
    static const std::vector<LeaderboardCase> cases = {
        {"RegistrationAssignsDistinctRandomHexDeviceNames",
         [](LeaderboardService& board) {
             const auto first = board.registerAndSubmit(kBoard, {100, false}, named("Ann"));
             // The same board, score and name a second time must make a second player, not find
             // the first one.
             const auto second = board.registerAndSubmit(kBoard, {100, false}, named("Ann"));
             EXPECT_EQ(first.game, "pegloom");
             EXPECT_EQ(first.displayName, "Ann");
             for (const auto& r : {first, second}) {
                 EXPECT_EQ(r.deviceName.size(), 32u);
                 // npos means no character outside the lowercase hex digits was found.
                 EXPECT_EQ(r.deviceName.find_first_not_of("0123456789abcdef"), std::string::npos);
             }
             EXPECT_NE(first.deviceName, second.deviceName);
         }},
        {"KeepsEachPlayersBestUnderTheBoardsRule",
         [](LeaderboardService& board) {
             for (bool highToLow : {false, true}) {
                 // The event id keeps the two orders on separate boards; on a shared one the
                 // second order would be refused, since a board's first submission fixes it.
                 const Board b{"pegloom", "rule", highToLow ? "high" : "low"};
                 const auto me = board.registerAndSubmit(b, {100, highToLow}, named("Ann"));
                 // From 100, the lower-is-better board goes to 90 and then 0, the other to 120 and
                 // then 360000. The remaining scores are worse than the best at that moment and
                 // must change nothing, yet each still gets an answer with the player's name and
                 // device.
                 for (int score : {120, 90, 95, 0, 360000}) {
                     const auto again = board.submit(b, {score, highToLow}, me.deviceName, "android", "push");
                     ASSERT_TRUE(again);
                     EXPECT_EQ(again->displayName, "Ann");
                     EXPECT_EQ(again->deviceName, me.deviceName);
                 }
                 const auto best = board.best(b, 5, highToLow);
                 ASSERT_EQ(best.size(), 1u);
                 EXPECT_EQ(best[0].score, highToLow ? 360000 : 0);
                 // Six submissions by one player count as one entry, and the sum holds the best
                 // score alone. Adding a new best without taking off the old one would show here.
                 const auto sums = board.progress(b);
                 EXPECT_EQ(sums.total, 1);
                 EXPECT_EQ(sums.sum, highToLow ? 360000 : 0);
             }
         }},
        {"UnknownOrOtherGamesDeviceIsRefusedAndNothingStored",
         [](LeaderboardService& board) {
             // An unknown device yields an empty result and not an exception. The name has the
             // right length and digits, so it is refused for being unregistered.
             EXPECT_FALSE(board.submit(kBoard, {10, false}, "0123456789abcdef0123456789abcdef", "", ""));
             const auto other =
                 board.registerAndSubmit({"othergame", "free 5", ""}, {10, false}, named("Bo"));
             // Bo's device name is real, but it was issued for another game, so it does not
             // identify a player in this one.
             EXPECT_FALSE(board.submit(kBoard, {10, false}, other.deviceName, "", ""));
             EXPECT_EQ(board.progress(kBoard).total, 0);
             EXPECT_TRUE(board.best(kBoard, 5, false).empty());
         }},
        {"RankIsOnePlusStrictlyBetterAcrossBlockEdges",
         [](LeaderboardService& board) {
             // The scores crowd around 600 and 1200 and lie at both ends of the range, with
             // repeats at 0, 600 and 360000, so an off-by-one at an edge or a miscounted tie
             // changes some rank.
             const std::vector<int> scores = {0,    0,    1,    599,    600,    600,   601,
                                              1199, 1200, 1800, 359999, 360000, 360000};
             for (bool highToLow : {false, true}) {
                 const Board b{"pegloom", "edges", highToLow ? "1" : "0"};
                 for (int s : scores) board.registerAndSubmit(b, {s, highToLow}, named("P"));
                 // Some of these scores are held by nobody, such as 2 and 1201. For 600, four
                 // scores are lower (0, 0, 1, 599), giving rank 5; seven are higher, giving rank 8
                 // the other way round.
                 for (int q : {0, 1, 2, 598, 599, 600, 601, 602, 1199, 1200, 1201, 359999, 360000}) {
                     EXPECT_EQ(board.rank(b, {q, highToLow}), bruteRank(scores, q, highToLow))
                         << "score " << q << " highToLow " << highToLow;
                 }
                 const auto sums = board.progress(b);
                 EXPECT_EQ(sums.total, static_cast<int64_t>(scores.size()));
                 int64_t sum = 0;
                 for (int s : scores) sum += s;
                 EXPECT_EQ(sums.sum, sum);
             }
             // On a board that does not exist nobody is better, so the rank is 1.
             EXPECT_EQ(board.rank({"pegloom", "no such board", ""}, {5, false}), 1);
         }},
        {"BestListsBestFirstTiesByEarlierSubmissionAtMostAHundred",
         [](LeaderboardService& board) {
             // P0 to P2 tie at 50 and the rest get 100 + i, so P3 has 103 and P119 has 219.
             for (int i = 0; i < 120; ++i)
                 board.registerAndSubmit(kBoard, {i < 3 ? 50 : 100 + i, false},
                                         named("P" + std::to_string(i)));
             // A later improvement to the tied score ranks after those who got there first.
             const auto late = board.registerAndSubmit(kBoard, {900, false}, named("Late"));
             // Late registered after everyone, then moves from 900 to 50 and ties with the first
             // three. Coming fourth, ahead of P3, shows that the score decides first and the time
             // of reaching it only breaks the tie.
             board.submit(kBoard, {50, false}, late.deviceName, "", "");
             const auto top = board.best(kBoard, 5, false);
             ASSERT_EQ(top.size(), 5u);
             EXPECT_EQ(top[0].displayName, "P0");
             EXPECT_EQ(top[1].displayName, "P1");
             EXPECT_EQ(top[2].displayName, "P2");
             EXPECT_EQ(top[3].displayName, "Late");
             EXPECT_EQ(top[4].displayName, "P3");
             EXPECT_EQ(top[4].score, 103);
             // There are 121 players, so the 100 comes from the service's cap, not from a lack of
             // entries.
             EXPECT_EQ(board.best(kBoard, 1000, false).size(), 100u);
             EXPECT_TRUE(board.best(kBoard, 0, false).empty());
             // Reading with the order opposite to the board's own is allowed; only submissions are
             // refused for it. Late's old 900 would lead this list had it not been replaced.
             const auto high = board.best(kBoard, 2, true);
             ASSERT_EQ(high.size(), 2u);
             EXPECT_EQ(high[0].score, 219);
             EXPECT_EQ(high[1].score, 218);
         }},
        {"GamesBoardsAndEventsAreSeparate",
         [](LeaderboardService& board) {
             // Each board differs from the first in one or two parts, and the scores differ too,
             // so a sum drawn from the wrong board cannot match by chance.
             board.registerAndSubmit({"pegloom", "a", ""}, {10, false}, named("A"));
             board.registerAndSubmit({"pegloom", "a", "e1"}, {20, false}, named("B"));
             board.registerAndSubmit({"pegloom", "b", ""}, {30, false}, named("C"));
             board.registerAndSubmit({"other", "a", ""}, {40, false}, named("D"));
             EXPECT_EQ(board.progress({"pegloom", "a", ""}).sum, 10);
             EXPECT_EQ(board.progress({"pegloom", "a", "e1"}).sum, 20);
             EXPECT_EQ(board.progress({"pegloom", "b", ""}).sum, 30);
             EXPECT_EQ(board.progress({"other", "a", ""}).sum, 40);
             // The event's board holds only 20, so 15 ranks first. Had the 10 from the plain board
             // been mixed in, the rank would be 2.
             EXPECT_EQ(board.rank({"pegloom", "a", "e1"}, {15, false}), 1);
         }},
        {"ABoardsOrderIsFixedByItsFirstSubmission",
         [](LeaderboardService& board) {
             // A result of 200 means the call returned without a RequestError. Other exceptions
             // are not caught, so they fail the case instead of passing for a refusal.
             const auto refusedStatus = [](const std::function<void()>& call) {
                 try {
                     call();
                 } catch (const services::RequestError& refused) {
                     return refused.status();
                 }
                 return 200;
             };
             const auto me = board.registerAndSubmit(kBoard, {70, false}, named("Ann"));
             // The other order once replaced her 70 s by 360000.
             EXPECT_EQ(refusedStatus([&] {
                           board.submit(kBoard, {360000, true}, me.deviceName, "", "");
                       }),
                       409);
             // A new player is refused like a known one, and the total of 1 below shows that no
             // entry was made for Bo.
             EXPECT_EQ(refusedStatus([&] { board.registerAndSubmit(kBoard, {5, true}, named("Bo")); }), 409);
             const auto best = board.best(kBoard, 5, false);
             ASSERT_EQ(best.size(), 1u);
             EXPECT_EQ(best[0].score, 70);
             EXPECT_EQ(board.progress(kBoard).total, 1);
             // A board first entered with the higher score better keeps that order; an event's
             // board of the same name is a board of its own.
             const Board points{"pegloom", "points", ""};
             board.registerAndSubmit(points, {5, true}, named("Cy"));
             EXPECT_EQ(refusedStatus([&] { board.registerAndSubmit(points, {1, false}, named("Di")); }), 409);
             EXPECT_EQ(refusedStatus([&] {
                           board.registerAndSubmit({"pegloom", "free 5", "e1"}, {5, true}, named("Ed"));
                       }),
                       200);
         }},
        {"SqlMetacharactersAreStoredAndReadBackUnchanged",
         [](LeaderboardService& board) {
             // The service stores this as a display name although the HTTP route refuses
             // punctuation in one; that rule is not applied at this level. The text ends in a
             // two-byte UTF-8 character.
             const std::string nasty = "x'); DROP TABLE leaderboard_entries; -- \"?$1 %_\\ \xC3\xA9";
             const Board b{nasty, nasty, nasty};
             const auto me = board.registerAndSubmit(b, {42, false}, {nasty, nasty, nasty, nasty});
             EXPECT_EQ(me.game, nasty);
             EXPECT_EQ(me.displayName, nasty);
             // The better score of 41 makes the service update the existing entry, so the hard
             // text passes through that path as well as through the first insert.
             const auto again = board.submit(b, {41, false}, me.deviceName, nasty, nasty);
             ASSERT_TRUE(again);
             EXPECT_EQ(again->displayName, nasty);
             const auto top = board.best(b, 5, false);
             ASSERT_EQ(top.size(), 1u);
             EXPECT_EQ(top[0].displayName, nasty);
             EXPECT_EQ(top[0].score, 41);
             EXPECT_EQ(board.progress(b).total, 1);
         }},
        {"ImportedScoresCountLikeSubmittedOnes",
         [](LeaderboardService& board) {
             std::vector<LeaderboardService::ImportedScore> imported;
             std::vector<int> scores;
             for (int i = 0; i < 1234; ++i) {
                 // 7919 and 5000 have no common factor, so the 1234 scores are all different, in a
                 // scattered order: 0, 2919, 838 and so on. Only I0 has 0.
                 const int s = (i * 7919) % 5000;
                 imported.push_back({"I" + std::to_string(i), s});
                 scores.push_back(s);
             }
             board.importScores(kBoard, imported);
             // A player joins the imported ones at 2500 and then improves to 1. The plain list
             // follows both steps, so the ranks agree only if the 2500 was taken out of the counts
             // and the 1 put in.
             const auto me = board.registerAndSubmit(kBoard, {2500, false}, named("Me"));
             scores.push_back(2500);
             board.submit(kBoard, {1, false}, me.deviceName, "", "");
             scores.back() = 1;
             for (int q : {0, 1, 2, 599, 600, 2500, 4999, 5000})
                 EXPECT_EQ(board.rank(kBoard, {q, false}), bruteRank(scores, q, false));
             const auto sums = board.progress(kBoard);
             EXPECT_EQ(sums.total, static_cast<int64_t>(scores.size()));
             int64_t sum = 0;
             for (int s : scores) sum += s;
             EXPECT_EQ(sums.sum, sum);
             // I0's 0 is the single lowest score, just ahead of the 1 that Me now holds.
             EXPECT_EQ(board.best(kBoard, 1, false).at(0).displayName, "I0");
         }},
        {"ConcurrentSubmissionsKeepCountsExact",
         [](LeaderboardService& board) {
             constexpr int kThreads = 8, kRounds = 25;
             std::vector<std::string> devices;
             // One player is registered per thread, but the submissions use only the even-numbered
             // ones, since t / 2 * 2 gives 0, 0, 2, 2, 4, 4, 6, 6. The odd ones keep their 300000.
             for (int t = 0; t < kThreads; ++t)
                 devices.push_back(board.registerAndSubmit(kBoard, {300000, false}, named("T")).deviceName);
             std::vector<std::thread> threads;
             for (int t = 0; t < kThreads; ++t) {
                 // The thread number is captured by value because the loop changes t while the
                 // threads run; the other captures are references to locals that live until after
                 // the joins.
                 threads.emplace_back([&, t] {
                     for (int r = 0; r < kRounds; ++r) {
                         // Everyone hammers the same counters, and two threads share each player.
                         board.submit(kBoard, {299000 - r * 1000 - t, false}, devices[t / 2 * 2], "", "");
                         board.registerAndSubmit(kBoard, {1000 + r, false}, named("N"));
                     }
                 });
             }
             // All threads must have finished before the totals are read, and a std::thread
             // destroyed while still joinable ends the program.
             for (auto& thread : threads) thread.join();
             // The 8 x 25 = 200 players registered inside the threads come first, eight of them at
             // each score from 1000 to 1024.
             std::vector<int> scores(kThreads * kRounds, 0);
             for (int t = 0, i = 0; t < kThreads; ++t)
                 for (int r = 0; r < kRounds; ++r) scores[i++] = 1000 + r;
             // An even player is shared by threads t and t + 1, and the lowest score is the odd
             // thread's last: for players 0 and 1 that is 299000 - 24000 - 1 = 274999, whatever
             // order the threads ran in. Odd players still have 300000.
             for (int t = 0; t < kThreads; ++t)
                 scores.push_back(t % 2 ? 300000 : 299000 - (kRounds - 1) * 1000 - (t + 1));
             const auto sums = board.progress(kBoard);
             EXPECT_EQ(sums.total, static_cast<int64_t>(scores.size()));
             int64_t sum = 0;
             for (int s : scores) sum += s;
             EXPECT_EQ(sums.sum, sum);
             // For 1012 the twelve scores 1000 to 1011 are better, eight players each, so the rank
             // is 97. At 300001 all 208 entries are better, giving 209.
             for (int q : {0, 1012, 1025, 274990, 299999, 300000, 300001})
                 EXPECT_EQ(board.rank(kBoard, {q, false}), bruteRank(scores, q, false)) << q;
         }},
    };
    return cases;
}

}  // namespace

namespace servicestest {

const std::vector<StoreCase>& leaderboardCases() {
    // The lambda runs once, on the first call, and turns the cases into the form shared by the
    // store tests, which hand over a store instead of a service.
    static const std::vector<StoreCase> table = [] {
        std::vector<StoreCase> made;
        for (const LeaderboardCase& c : cases()) {
            // The function is copied into the closure, so the made case does not depend on the
            // loop's reference c.
            made.push_back({c.name, [run = c.run](services::Store& store) {
                                // The service comes first because it supplies the schema, and the
                                // schema must be in the store before a case touches it.
                                LeaderboardService service(store);
                                store.prepareSchema(service.schema());
                                // Preparing again, as at every restart, must keep working.
                                store.prepareSchema(service.schema());
                                run(service);
                            }});
        }
        return made;
    }();
    return table;
}

}  // namespace servicestest
