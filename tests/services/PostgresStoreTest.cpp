// Every store case on PostgreSQL, in one test so that one server (started on first use, stopped
// when the process ends) serves them all; each case gets a new database.
#include <gtest/gtest.h>

#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"

namespace {

TEST(PostgresStore, EveryStoreCase) {
    for (const auto* table : {&servicestest::storeInterfaceCases(), &servicestest::leaderboardCases(),
                              &servicestest::analyticsCases()}) {
        for (const servicestest::StoreCase& storeCase : *table) {
            SCOPED_TRACE(storeCase.name);
            std::string why;
            bool skip = false;
            auto store = servicestest::makePostgresStore(why, skip);
            if (skip) GTEST_SKIP() << "PostgreSQL cannot run here, its cases are skipped: " << why;
            ASSERT_TRUE(store) << why;
            storeCase.run(*store);
        }
    }
}

}  // namespace
