/*
 * Exercises the SQLite-backed key-value store from first write to recovery. Values wait in memory
 * until a flush commits them in one transaction, and the tests confirm this through a separate
 * connection, a copied file or a reopened store. Damaged or foreign files are planted before
 * opening, to check that they are moved aside and that a usable store follows. The shared store
 * takes its place from the environment, so those tests set the variable before its first use.
 * Captured log lines show whether an opening was silent or reported its trouble once.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rows visible to a separate connection, i.e. what is committed on disk.
int committedRows(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or queried, which sets a failure apart from an empty
    // table's 0.
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &statement, nullptr);
        // If preparing failed, the statement is null; stepping it then gives an error code, not a
        // row, and finalizing it does nothing.
        if (sqlite3_step(statement) == SQLITE_ROW) rows = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    // SQLite usually hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return rows;
}

class KeyValueStoreTest : public testing::Test {
protected:
    TemporaryDirectory dir;
    // Built from dir, so it must stay declared after it.
    std::string path = dir.path + "store.sqlite";
};

TEST_F(KeyValueStoreTest, MissingKeysAnswerTheirDefaults) {
    KeyValueStore store(path);
    EXPECT_EQ(store.getInteger("none"), 0);
    EXPECT_EQ(store.getInteger("none", -3), -3);
    EXPECT_FALSE(store.getBool("none"));
    EXPECT_TRUE(store.getBool("none", true));
    EXPECT_EQ(store.getString("none"), "");
    EXPECT_EQ(store.getString("none", "dflt"), "dflt");
    // Reading a missing key with a default does not store that default.
    EXPECT_FALSE(store.hasPendingWrites());
}

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindBeforeAndAfterCommitting) {
    KeyValueStore store(path);
    store.setInteger("int", 42);
    store.setInteger("zero", 0);
    store.setBool("bool", true);
    // A text that looks like a number stays text: getInteger must answer its default, not 17.
    store.setString("text", "17");
    store.setString("emptyText", "");
    // The same checks run twice, first on values in memory and then on committed ones, because the
    // flush at the end of the first round changes where they come from. The second flush has
    // nothing to write and still succeeds.
    for (bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "pending");
        EXPECT_EQ(store.hasPendingWrites(), !committed);
        EXPECT_EQ(store.getInteger("int", -1), 42);
        EXPECT_TRUE(store.getBool("int"));
        EXPECT_FALSE(store.getBool("zero", true));
        EXPECT_EQ(store.getString("int", "dflt"), "dflt");
        // Integers and bools read as each other, true as 1 and 42 as true, but neither reads as
        // text.
        EXPECT_EQ(store.getInteger("bool", -1), 1);
        EXPECT_EQ(store.getString("bool", "dflt"), "dflt");
        EXPECT_EQ(store.getString("text"), "17");
        EXPECT_EQ(store.getInteger("text", -1), -1);
        EXPECT_TRUE(store.getBool("text", true));
        // A stored empty text is a value, so the default is not used.
        EXPECT_EQ(store.getString("emptyText", "dflt"), "");
        ASSERT_TRUE(store.flush());
    }
    // A new write of another kind replaces the old value.
    store.setString("int", "now text");
    EXPECT_EQ(store.getInteger("int", -1), -1);
    EXPECT_EQ(store.getString("int"), "now text");
}

TEST_F(KeyValueStoreTest, OneFramesWritesAreOneTransaction) {
    KeyValueStore store(path);
    for (int i = 0; i < 150; ++i) store.setInteger("SAVE_PUZZLE_0_" + std::to_string(i), i);
    // Rewrites a key that is still pending: 151 writes become 150 rows, and the last value, 700,
    // is kept.
    store.setInteger("SAVE_PUZZLE_0_7", 700);
    // 0 and not -1: opening has already created the table, but no row is committed yet.
    EXPECT_EQ(committedRows(path), 0);
    EXPECT_EQ(store.commitCount(), 0u);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.commitCount(), 1u);
    EXPECT_EQ(committedRows(path), 150);
    EXPECT_EQ(store.getInteger("SAVE_PUZZLE_0_7"), 700);
    // With nothing pending, flush succeeds without making a transaction, so the count stays at 1.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.commitCount(), 1u);
}

TEST_F(KeyValueStoreTest, ReopeningSeesCommittedValuesVerbatim) {
    // Texts that would break a statement built by pasting.
    const std::string tricky[] = {"it's", "'); DROP TABLE entries; --", std::string("nul\0inside", 10),
                                  "ไทย %s %d"};
    {
        KeyValueStore store(path);
        // Each text is both key and value, so quotes, a zero byte and non-ASCII letters must
        // survive in both places.
        for (const std::string& text : tricky) store.setString(text, text);
        store.setInteger("committed", 5);
        ASSERT_TRUE(store.flush());
        // Still pending when the store closes: the destructor commits it.
        store.setBool("atClose", true);
    }
    // Capturing starts after the first store has closed, so the empty log speaks for the reopening
    // alone.
    LogCapture log;
    KeyValueStore store(path);
    for (const std::string& text : tricky) EXPECT_EQ(store.getString(text), text);
    EXPECT_EQ(store.getInteger("committed"), 5);
    EXPECT_TRUE(store.getBool("atClose"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheWritableDirectoryAndCommitsAtFrameEnd) {
    setenv("PEGLOOM_DATA_DIR", dir.path.c_str(), 1);
    // Clears any override, which would win over the variable just set.
    engine::FileUtils::shared().setWritablePath("");
    KeyValueStore::endFrame();  // before first use: opens nothing
    EXPECT_FALSE(fs::exists(dir.path + "pegloom.sqlite"));

    KeyValueStore& shared = KeyValueStore::shared();
    EXPECT_EQ(&shared, &KeyValueStore::shared());
    shared.setInteger("frame", 1);
    shared.setString("name", "player");
    KeyValueStore::endFrame();
    EXPECT_FALSE(shared.hasPendingWrites());
    EXPECT_EQ(shared.commitCount(), 1u);
    // A frame without writes adds no commit.
    KeyValueStore::endFrame();
    EXPECT_EQ(shared.commitCount(), 1u);

    // Opened while the shared store is still open, so it sees what was committed and not that
    // store's memory.
    KeyValueStore reader(dir.path + "pegloom.sqlite");
    EXPECT_EQ(reader.getInteger("frame"), 1);
    EXPECT_EQ(reader.getString("name"), "player");
    unsetenv("PEGLOOM_DATA_DIR");
}

// A real store with one of its 4096-byte pages overwritten (page 2 is the root of the entries, an
// inner page; later ones are leaves).
std::string damagedDatabase(const std::string& path, int page = 2) {
    {
        KeyValueStore store(path);
        // 400 values of 100 bytes need more than 40000 bytes, so the file has at least ten pages
        // and page 6 exists.
        for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
        store.flush();
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Folds the write-ahead log into the main file, so the bytes read next are the whole database.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = contents(path);
    // Pages count from 1, so page 2 starts at byte 4096. The first 8 bytes of the page are kept
    // and 2000 are overwritten, here 4104 to 6103. The replacement is as long as what it replaces,
    // so the file size and later pages do not shift.
    bytes.replace(4096 * (page - 1) + 8, 2000, 2000, '\x5a');
    return bytes;
}

TEST_F(KeyValueStoreTest, DamagedFilesAreMovedAsideForAFreshStore) {
    // The source database is built in its own folder, so its files cannot be mistaken for those of
    // the store under test.
    TemporaryDirectory scratch;
    const std::pair<const char*, std::string> damaged[] = {
        {"text", "these are not the bytes of a database, but they are long enough to look like one"},
        {"zeros", std::string(8192, '\0')},
        {"damagedPage", damagedDatabase(scratch.path + "source.sqlite")},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        TemporaryDirectory run;
        std::string file = run.path + "pegloom.sqlite";
        std::ofstream(file, std::ios::binary) << bytes;
        {
            LogCapture log;
            KeyValueStore store(file);
            ASSERT_EQ(log.lines.size(), 1u);
            // The report must stay on a single line, whatever the damage was.
            EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
            // Not flushed here: closing the store at the end of this scope commits it before the
            // folder is examined.
            store.setInteger("fresh", 1);
        }
        std::vector<std::string> aside;
        for (const auto& entry : fs::directory_iterator(run.path)) {
            std::string found = entry.path().filename().string();
            // Finding the text at position 0 makes this a test for a prefix; what follows it in
            // the name is left open.
            if (found.rfind("pegloom.sqlite.corrupt-", 0) == 0) aside.push_back(entry.path().string());
        }
        ASSERT_EQ(aside.size(), 1u);
        // The damaged file is kept byte for byte, so nothing in it is lost by starting afresh.
        EXPECT_EQ(contents(aside[0]), bytes);
        LogCapture log;
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.getInteger("fresh"), 1);
        // The second opening is silent, so the replacement is a sound store and not repaired
        // again.
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(KeyValueStoreTest, ADamagedPageLosesOnlyTheEntriesOnIt) {
    for (int page : {2, 6}) {
        SCOPED_TRACE(page == 2 ? "the root page" : "a leaf page");
        TemporaryDirectory run;
        std::string file = run.path + "pegloom.sqlite";
        std::ofstream(file, std::ios::binary) << damagedDatabase(run.path + "source.sqlite", page);
        int kept = 0;
        {
            LogCapture log;
            KeyValueStore store(file);
            ASSERT_EQ(log.lines.size(), 1u);
            for (int i = 0; i < 400; ++i) {
                // No stored value is "lost", since each is a hundred x's, so this default marks a
                // missing key without doubt.
                std::string value = store.getString("key" + std::to_string(i), "lost");
                if (value == "lost") continue;
                EXPECT_EQ(value, std::string(100, 'x')) << "key" << i;
                ++kept;
            }
            // The number in the log must match what can really be read. With 360 entries kept, for
            // example, the line must contain "starting with the 360 entries".
            EXPECT_NE(log.lines[0].find("starting with the " + std::to_string(kept) + " entries"),
                      std::string::npos)
                << log.lines[0];
        }
        // One page holds a few dozen of these entries; everything else is carried over, and committed.
        EXPECT_GE(kept, 300);
        EXPECT_EQ(committedRows(file), kept);
    }
}

// The shared store commits at the end of each frame, but those commits sit in the write-ahead log
// until it is checkpointed: going to the background and closing fold them into the main file.
TEST_F(KeyValueStoreTest, TheMainFileAloneHoldsEveryCommitAfterBackgroundAndClose) {
    // An earlier test in this process may have left the shared store open on its own folder.
    // Closing it makes the next use open a store from the variable set below.
    KeyValueStore::closeShared();
    setenv("PEGLOOM_DATA_DIR", dir.path.c_str(), 1);
    engine::FileUtils::shared().setWritablePath("");
    TemporaryDirectory copies;
    auto copyOfMainFile = [&](const std::string& name) {
        // Copies the main file without its write-ahead log and under a new name. A commit that sat
        // only in the log would be absent from the copy, which would then answer -1 or an older
        // stage.
        fs::copy_file(dir.path + "pegloom.sqlite", copies.path + name);
        return KeyValueStore(copies.path + name).getInteger("stage", -1);
    };

    KeyValueStore::shared().setInteger("stage", 1);
    KeyValueStore::endFrame();
    // The shared store stays open here; the checkpoint alone must bring stage 1 into the main
    // file.
    KeyValueStore::checkpointShared();
    EXPECT_EQ(copyOfMainFile("background.sqlite"), 1);

    KeyValueStore::shared().setInteger("stage", 2);
    KeyValueStore::endFrame();
    KeyValueStore::closeShared();
    // Closing removes the log file as well, so no commit can be left waiting in it.
    EXPECT_FALSE(fs::exists(dir.path + "pegloom.sqlite-wal"));
    EXPECT_EQ(copyOfMainFile("closed.sqlite"), 2);
    // Used again after closing: opened again.
    EXPECT_EQ(KeyValueStore::shared().getInteger("stage"), 2);
    // The variable goes, but the shared store opened again just above stays on this folder until
    // it is closed.
    unsetenv("PEGLOOM_DATA_DIR");
}

TEST_F(KeyValueStoreTest, UnopenableStoreKeepsValuesInMemory) {
    fs::create_directories(dir.path + "a directory");
    // One path is a folder and the other lacks its parent folders, so neither can be opened as a
    // database file.
    for (const std::string& where : {dir.path + "a directory", dir.path + "missing/dir/store.sqlite"}) {
        SCOPED_TRACE(where);
        LogCapture log;
        KeyValueStore store(where);
        EXPECT_EQ(log.lines.size(), 1u);
        store.setInteger("session", 3);
        // Success here means that the values are held for the session; nothing reaches the disk,
        // and the log gains no second line.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.getInteger("session"), 3);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(fs::is_directory(dir.path + "a directory"));
    // The store does not create missing parent folders.
    EXPECT_FALSE(fs::exists(dir.path + "missing"));
}

// An entries table of another shape is no store of ours: moved aside like a damaged one, so a
// fresh store persists from then on.
TEST_F(KeyValueStoreTest, ADatabaseOfAnotherShapeIsMovedAsideAndAFreshStorePersists) {
    // Both are valid SQLite databases with a table called entries, so only its columns reveal that
    // it belongs to something else.
    for (const char* schema : {"CREATE TABLE entries (key TEXT PRIMARY KEY, value)",
                               "CREATE TABLE entries (name TEXT, kind INTEGER, data)"}) {
        SCOPED_TRACE(schema);
        TemporaryDirectory run;
        const std::string file = run.path + "pegloom.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        {
            LogCapture log;
            KeyValueStore store(file);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("not a store of this game"), std::string::npos) << log.lines[0];
            // The new store takes the old one's place and can be written; it is not a read-only
            // view of the foreign file.
            EXPECT_FALSE(store.isReadOnly());
            store.setInteger("fresh", 1);
        }
        size_t aside = 0;
        for (const auto& entry : fs::directory_iterator(run.path))
            aside += entry.path().filename().string().rfind("pegloom.sqlite.corrupt-", 0) == 0;
        EXPECT_EQ(aside, 1u);
        LogCapture log;
        // Reads from disk through a new store, which shows that the value was persisted and not
        // just held in memory.
        EXPECT_EQ(KeyValueStore(file).getInteger("fresh"), 1);
        EXPECT_TRUE(log.lines.empty());
    }
}

// A FIFO where the store or its journal belongs would stall SQLite for ever: the session keeps
// its values in memory and leaves the FIFO alone.
TEST_F(KeyValueStoreTest, AFifoInPlaceOfTheStoreOrItsJournalIsNotOpened) {
    // In the second round the store file itself does not exist, so the check has to cover the
    // journal's name too.
    for (const char* fifoName : {"store.sqlite", "store.sqlite-wal"}) {
        SCOPED_TRACE(fifoName);
        TemporaryDirectory run;
        const std::string file = run.path + "store.sqlite";
        ASSERT_EQ(::mkfifo((run.path + fifoName).c_str(), 0600), 0);
        LogCapture log;
        KeyValueStore store(file);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("is not a regular file"), std::string::npos) << log.lines[0];
        store.setInteger("session", 3);
        // As with a store that cannot be opened, flush succeeds while the values live in memory
        // only.
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.getInteger("session"), 3);
        EXPECT_TRUE(fs::is_fifo(run.path + fifoName));
    }
}

}  // namespace

// A browser tab's copy of the store is replaced whole by another tab's newer one: what the tab
// committed since must come back on top, and the other tab's entries must show.
TEST_F(KeyValueStoreTest, AnAdoptedCopyKeepsThisStoresCommitsAndShowsTheOthers) {
    {
        KeyValueStore start(path);
        start.setInteger("both", 1);
    }
    const std::string other = dir.path + "other.sqlite";
    // The scope above closed its store first, so the main file is complete and both copies start
    // from the same state.
    fs::copy_file(path, other);
    KeyValueStore store(path);
    // Called before the commit below, so that commit is remembered and can be put back over an
    // adopted copy.
    store.keepCommits();
    store.setInteger("mine", 2);
    ASSERT_TRUE(store.flush());
    {
        // One commit on from the same file as this store's: the same change counter.
        KeyValueStore theirs(other);
        theirs.setInteger("theirs", 3);
        // Conflicts with this store's own 2 for the same key. Both writes are committed when this
        // scope closes the store.
        theirs.setInteger("mine", 9);
    }
    // Left uncommitted on purpose: adopting must carry pending writes over as well as kept
    // commits.
    store.setString("pending", "newest");
    ASSERT_TRUE(store.adoptFile(contents(other)));
    EXPECT_EQ(store.getInteger("both"), 1);
    EXPECT_EQ(store.getInteger("theirs"), 3);
    // Both copies wrote this key, and the kept commit goes on top of the adopted file: 2 wins over
    // 9.
    EXPECT_EQ(store.getInteger("mine"), 2);
    EXPECT_EQ(store.getString("pending"), "newest");
    EXPECT_FALSE(store.hasPendingWrites());
    // The rows are both, theirs, mine and pending; the last was committed by the adoption itself.
    EXPECT_EQ(committedRows(path), 4);

    // Once the shared copy holds them, a later copy's values win.
    store.forgetKept(store.commitCount());
    // The same copy is adopted again, but with the kept commits forgotten there is nothing to put
    // on top. The other side's 9 shows, and the pending key, which that copy lacks, is gone.
    ASSERT_TRUE(store.adoptFile(contents(other)));
    EXPECT_EQ(store.getInteger("mine"), 9);
    EXPECT_EQ(store.getString("pending"), "");
}

TEST_F(KeyValueStoreTest, ACopyThatIsNoStoreLeavesTheFileAsItWas) {
    KeyValueStore store(path);
    store.keepCommits();
    store.setInteger("mine", 2);
    ASSERT_TRUE(store.flush());
    LogCapture log;
    // Refused with one log line, and the store keeps working on its own file.
    EXPECT_FALSE(store.adoptFile("not a database, just text"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(store.getInteger("mine"), 2);
    store.setInteger("later", 3);
    EXPECT_TRUE(store.flush());
    // The commit from before the refusal and the one after it are both on disk, so the refused
    // copy neither replaced the file nor ended saving.
    EXPECT_EQ(committedRows(path), 2);
}
