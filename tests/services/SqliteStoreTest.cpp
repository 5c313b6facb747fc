// Every store case on SQLite, each as its own test on a fresh store.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"

namespace servicestest {

// Test output names the case instead of dumping its bytes.
void PrintTo(const StoreCase& storeCase, std::ostream* out) {
    *out << storeCase.name;
}

}  // namespace servicestest

namespace {

using servicestest::StoreCase;

class SqliteStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SqliteStore, Case) {
    auto store = servicestest::makeSqliteStore();
    GetParam().run(*store);
}

std::string caseName(const ::testing::TestParamInfo<StoreCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Store, SqliteStore, ::testing::ValuesIn(servicestest::storeInterfaceCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Leaderboard, SqliteStore, ::testing::ValuesIn(servicestest::leaderboardCases()),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Analytics, SqliteStore, ::testing::ValuesIn(servicestest::analyticsCases()),
                         caseName);

}  // namespace
