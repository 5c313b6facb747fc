#include "engine/io/StorePageReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::StorePageReader;

std::map<std::string, StorePageReader::Row> rowsOf(const std::string& bytes) {
    std::map<std::string, StorePageReader::Row> rows;
    for (StorePageReader::Row& row : StorePageReader::read(bytes)) rows[row.key] = row;
    return rows;
}

// Every kind of value the store writes, a long text on overflow pages among them, read from the
// raw pages; with the root page gone, only the few entries it held itself are lost.
TEST(StorePageReader, ReadsEveryKindOfEntryAndNeedsNoRootPage) {
    TemporaryDirectory dir;
    const std::string path = dir.path + "store.sqlite";
    const std::string longText(9000, 'q');
    {
        engine::KeyValueStore store(path);
        for (int i = 0; i < 120; ++i) store.setInteger("SAVE_PUZZLE_1_" + std::to_string(i), -i * 1000003);
        store.setBool("flag", true);
        store.setString("name", "player");
        store.setString("long", longText);
    }
    std::string bytes;
    ASSERT_TRUE(engine::FileUtils::shared().readText(path, bytes));

    auto rows = rowsOf(bytes);
    ASSERT_EQ(rows.size(), 123u);
    EXPECT_EQ(rows["SAVE_PUZZLE_1_119"].kind, 1);
    EXPECT_EQ(rows["SAVE_PUZZLE_1_119"].number, -119LL * 1000003);
    EXPECT_EQ(rows["flag"].kind, 2);
    EXPECT_EQ(rows["flag"].number, 1);
    EXPECT_EQ(rows["name"].text, "player");
    EXPECT_EQ(rows["long"].text, longText);

    bytes.replace(4096, 4096, 4096, '\0');  // page 2: the root of the entries
    auto survivors = rowsOf(bytes);
    EXPECT_GE(survivors.size(), 115u);
    for (const auto& [key, row] : survivors) {
        EXPECT_EQ(row.number, rows[key].number) << key;
        EXPECT_EQ(row.text, rows[key].text) << key;
    }
}

TEST(StorePageReader, BytesThatAreNoStoreGiveNothing) {
    for (const std::string& bytes :
         {std::string(), std::string("SQLite format 3"), std::string(8192, '\xff'),
          std::string("SQLite format 3\0\x10\x00", 18) + std::string(8192, '\x0a')}) {
        EXPECT_TRUE(StorePageReader::read(bytes).empty());
    }
}

}  // namespace
