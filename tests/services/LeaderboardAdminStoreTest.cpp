// The leaderboard operator's operations, a table of cases every store passes (see StoreCases.h):
// what `admin top` lists, and that a removed entry and a blocked device leave the lists, the
// ranks and the progress exactly as if they had never been entered.
#include <gtest/gtest.h>

#include "services/Clock.h"
#include "services/LeaderboardAdmin.h"
#include "tests/services/StoreCases.h"

namespace {

using services::LeaderboardAdmin;
using services::LeaderboardService;
using Board = LeaderboardService::Board;

// Differs from kOther in the middle field alone, so the cases can show that a change on one board
// leaves the other as it was.
const Board kBoard{"pegloom", "p0_c0_s0", ""};
const Board kOther{"pegloom", "p0_c1_s0", ""};

LeaderboardService::NewPlayer named(const std::string& name) {
    return {name, "", "android", ""};
}

// Keeps the order of the entries, so comparing names also checks the ranking.
std::vector<std::string> names(const std::vector<LeaderboardService::Entry>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.displayName);
    return out;
}

using Names = std::vector<std::string>;

void listsTopEntriesWithDeviceAndTime(LeaderboardService& service) {
    LeaderboardAdmin admin(service);
    // Together with the reading after both submissions this brackets the moment of entry, so the
    // times can be checked without a fake clock.
    const int64_t before = services::nowMicroseconds();
    const auto ann = service.registerAndSubmit(kBoard, {50, false}, named("Ann"));
    const auto bo = service.registerAndSubmit(kBoard, {60, false}, named("Bo"));
    const int64_t after = services::nowMicroseconds();
    const auto top = admin.top(kBoard, 10);
    ASSERT_EQ(top.size(), 2u);
    // The false in the scores means that lower is better, so Ann's 50 stands before Bo's 60
    // although both orders would be possible.
    EXPECT_EQ(top[0].displayName, "Ann");
    EXPECT_EQ(top[0].score, 50);
    EXPECT_EQ(top[0].deviceName, ann.deviceName);
    EXPECT_EQ(top[1].deviceName, bo.deviceName);
    for (const auto& entry : top) {
        EXPECT_GE(entry.achievedUs, before);
        EXPECT_LE(entry.achievedUs, after);
    }
    EXPECT_EQ(admin.top(kBoard, 1).size(), 1u);
    EXPECT_TRUE(admin.top({"pegloom", "none", ""}, 10).empty());
    // A board that keeps the higher score lists it first.
    const Board high{"pegloom", "points", ""};
    service.registerAndSubmit(high, {5, true}, named("Low"));
    service.registerAndSubmit(high, {9, true}, named("High"));
    // Uses at(), which throws on an empty list and so fails the test, where plain indexing would
    // be undefined.
    EXPECT_EQ(admin.top(high, 10).at(0).displayName, "High");
}

void removesOneEntry(LeaderboardService& service) {
    LeaderboardAdmin admin(service);
    service.registerAndSubmit(kBoard, {50, false}, named("Ann"));
    const auto bo = service.registerAndSubmit(kBoard, {60, false}, named("Bo"));
    service.registerAndSubmit(kBoard, {70, false}, named("Cy"));
    // Bo exists but has no entry on this board: the answer is false, and the next line shows that
    // the entry on kBoard was left alone.
    EXPECT_FALSE(admin.remove(kOther, bo.deviceName));
    EXPECT_TRUE(admin.remove(kBoard, bo.deviceName));
    EXPECT_FALSE(admin.remove(kBoard, bo.deviceName));
    EXPECT_EQ(names(service.best(kBoard, 5, false)), (Names{"Ann", "Cy"}));
    // Of the remaining 50 and 70 only 50 beats 65, which gives rank 2. With Bo's 60 still counted
    // it would be 3.
    EXPECT_EQ(service.rank(kBoard, {65, false}), 2);
    EXPECT_EQ(service.progress(kBoard).total, 2);
    // 50 plus 70. A sum that still held the removed 60 would be 180.
    EXPECT_EQ(service.progress(kBoard).sum, 120);
    // The player may enter again.
    ASSERT_TRUE(service.submit(kBoard, {65, false}, bo.deviceName, "android", ""));
    EXPECT_EQ(names(service.best(kBoard, 5, false)), (Names{"Ann", "Bo", "Cy"}));
}

void blockedDeviceLeavesEveryList(LeaderboardService& service) {
    LeaderboardAdmin admin(service);
    // With 1 here and 2 on the other board the device leads both lists, so an entry left behind
    // after the block would show in the first place and shift the ranks.
    const auto cheat = service.registerAndSubmit(kBoard, {1, false}, named("Cheat"));
    service.submit(kOther, {2, false}, cheat.deviceName, "android", "");
    service.registerAndSubmit(kBoard, {70, false}, named("Ann"));
    service.registerAndSubmit(kOther, {80, false}, named("Bo"));

    const LeaderboardAdmin::Blocked blocked = admin.block(cheat.deviceName);
    EXPECT_TRUE(blocked.known);
    EXPECT_FALSE(blocked.already);
    // One entry on each of the two boards.
    EXPECT_EQ(blocked.hidden, 2);
    for (const auto& [board, name, score] :
         {std::make_tuple(kBoard, "Ann", 70), std::make_tuple(kOther, "Bo", 80)}) {
        EXPECT_EQ(names(service.best(board, 5, false)), (Names{name}));
        EXPECT_EQ(names(service.best(board, 5, true)), (Names{name}));
        // Ranks 10 against the honest 70 or 80. A leftover 1 or 2 would push it to 2.
        EXPECT_EQ(service.rank(board, {10, false}), 1);
        EXPECT_EQ(service.progress(board).total, 1);
        // Total and sum are checked apart from the lists: on kBoard a count that missed the block
        // would be 2, and a sum 71.
        EXPECT_EQ(service.progress(board).sum, score);
        EXPECT_EQ(admin.top(board, 10).size(), 1u);
    }
    // Its later submissions are answered as before and entered nowhere.
    const auto again = service.submit(kBoard, {0, false}, cheat.deviceName, "android", "");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->displayName, "Cheat");
    EXPECT_EQ(service.progress(kBoard).total, 1);
    EXPECT_EQ(names(service.best(kBoard, 5, false)), (Names{"Ann"}));
    // Blocking again or removing its hidden entry changes no count.
    EXPECT_TRUE(admin.block(cheat.deviceName).already);
    // True, because blocking hides the entry but leaves it in place to be removed. It had already
    // left the totals, so they must not go down a second time.
    EXPECT_TRUE(admin.remove(kBoard, cheat.deviceName));
    EXPECT_EQ(service.progress(kBoard).total, 1);
    EXPECT_EQ(service.progress(kBoard).sum, 70);
    // A device name that was never registered is reported as unknown.
    EXPECT_FALSE(admin.block("0123456789abcdef0123456789abcdef").known);
}

}  // namespace

namespace servicestest {

const std::vector<StoreCase>& leaderboardAdminCases() {
    static const std::vector<StoreCase> table = [] {
        const std::vector<std::pair<const char*, void (*)(LeaderboardService&)>> cases = {
            {"AdminListsTopEntriesWithDeviceAndTime", listsTopEntriesWithDeviceAndTime},
            {"AdminRemovesOneEntry", removesOneEntry},
            {"AdminBlockedDeviceLeavesEveryList", blockedDeviceLeavesEveryList},
        };
        std::vector<StoreCase> made;
        for (const auto& [name, run] : cases) {
            // The pointer is copied into the lambda under its own name, since the list it comes
            // from is gone when this function returns, and before C++20 a structured binding
            // cannot be captured directly. The schema is prepared before the case runs, because
            // the cases use the tables at once.
            made.push_back({name, [run = run](services::Store& store) {
                                LeaderboardService service(store);
                                store.prepareSchema(service.schema());
                                run(service);
                            }});
        }
        return made;
    }();
    return table;
}

}  // namespace servicestest
