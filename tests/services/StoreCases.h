// StoreCases: the tables of cases every store must pass. Each runs on a fresh SQLite store as its
// own test, and all of them run on PostgreSQL in one test, so that one server serves them all.
#pragma once

#include <functional>
#include <vector>

#include "services/Store.h"

namespace servicestest {

struct StoreCase {
    const char* name;
    std::function<void(services::Store&)> run;
};

// The store interface itself (StoreTest.cpp).
const std::vector<StoreCase>& storeInterfaceCases();
// The leaderboard's operations (LeaderboardStoreTest.cpp).
const std::vector<StoreCase>& leaderboardCases();
// The analytics service's operations (AnalyticsStoreTest.cpp).
const std::vector<StoreCase>& analyticsCases();
// The leaderboard operator's operations (LeaderboardAdminStoreTest.cpp).
const std::vector<StoreCase>& leaderboardAdminCases();

}  // namespace servicestest
