// The store interface itself, a case of the table every store passes: a write that throws keeps nothing,
// while concurrent writes around it (which SQLite commits together) keep theirs; values come back as bound.
#include <gtest/gtest.h>

#include <thread>

#include "tests/services/StoreCases.h"
#include "tests/services/StoreFixtures.h"

namespace {

using services::StoreSession;
using services::StoreValue;

// The count leaves the read through the captured variable. COUNT(*) gives one row with one column
// even for an empty table, so at(0).at(0) has a value to return.
int64_t countRows(services::Store& store) {
    int64_t rows = 0;
    store.read([&](StoreSession& session) {
        rows = services::storeInteger(session.query("SELECT COUNT(*) FROM kept").at(0).at(0));
    });
    return rows;
}

// The counts below are exact, so the table must start empty: this needs a fresh store.
void checkStore(services::Store& store) {
    store.prepareSchema({"CREATE TABLE IF NOT EXISTS kept (n BIGINT NOT NULL, t TEXT)"});

    // Quotes, both placeholder styles, a comment mark, a semicolon and a UTF-8 character would
    // upset the SQL if the text were pasted in rather than bound. The number beside it does not
    // fit in 32 bits.
    const std::string text = "it's \"quoted\" ? $1 -- ; \xE2\x9C\x93";
    store.write([&](StoreSession& session) {
        session.query("INSERT INTO kept (n, t) VALUES (?, ?)", {int64_t{-9000000000}, text});
        session.query("INSERT INTO kept (n, t) VALUES (?, ?)", {int64_t{1}, nullptr});
    });
    store.read([&](StoreSession& session) {
        const auto rows = session.query("SELECT n, t FROM kept ORDER BY n");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(services::storeInteger(rows[0][0]), -9000000000);
        EXPECT_EQ(services::storeText(rows[0][1]), text);
        EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(rows[1][1]));
    });

    constexpr int kThreads = 16;
    std::vector<std::thread> threads;
    std::atomic<int> thrown{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                try {
                    store.write([&](StoreSession& session) {
                        // The odd threads throw only after their insert, so a row that was already
                        // written has to be undone.
                        session.query("INSERT INTO kept (n) VALUES (?)", {int64_t{t}});
                        if (t % 2) throw std::runtime_error("refused");
                    });
                } catch (const std::runtime_error& error) {
                    // Other runtime errors are swallowed but not counted, so they show up as a
                    // wrong total below.
                    if (std::string(error.what()) == "refused") ++thrown;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Eight of the 16 threads throw 20 times each, 160 in all; the other eight keep 160 rows,
    // which with the first two makes 162.
    EXPECT_EQ(thrown.load(), kThreads / 2 * 20);
    EXPECT_EQ(countRows(store), 2 + kThreads / 2 * 20);

    EXPECT_THROW(store.write([](StoreSession& session) { session.query("INSERT INTO nowhere VALUES (1)"); }),
                 services::StoreError);
    // Still 162 rows: the failed statement changed nothing, and the store answers after it.
    EXPECT_EQ(countRows(store), 2 + kThreads / 2 * 20);
}

}  // namespace

namespace servicestest {

// The table is built on the first call and lives until the process ends, so the reference stays
// valid for the test registration.
const std::vector<StoreCase>& storeInterfaceCases() {
    static const std::vector<StoreCase> cases = {{"KeepsWhatCommitsAndNothingOfWhatThrows", checkStore}};
    return cases;
}

}  // namespace servicestest
